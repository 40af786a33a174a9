#include "tools/ucc/PackageCompiler.h"

#include "platform/FileSystem.h"
#include "tools/ucc/DefaultConfig.h"
#include "tools/ucc/MediaProbe.h"
#include "tools/ucc/ScriptScanner.h"
#include "tools/ucc/Text.h"

#include <algorithm>
#include <filesystem>

namespace tavrin::ucc {

namespace {

struct SourceFile {
    std::string fileName; // as it is on disk
    ScriptFacts facts;
};

// The names of the .uc files of a folder (any case, as on the game's system),
// in a fixed order so that the first fault reported does not depend on the
// directory's inner order. The platform layer finds a name it is given but
// does not list a folder, so the listing is done here on the folder it
// resolves.
std::vector<std::string> sourceFileNames(const std::string& folder) {
    std::vector<std::string> names;
    if (!platform::folderExists(folder))
        return names;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::resolvePath(folder), error)) {
        const std::string fileName = entry.path().filename().string();
        if (entry.is_regular_file(error) && fileName.size() > 3 &&
            equalsIgnoringCase(std::string_view(fileName).substr(fileName.size() - 3), ".uc"))
            names.push_back(fileName);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return lessIgnoringCase(a, b) || (equalsIgnoringCase(a, b) && a < b);
    });
    return names;
}

class Compiler {
public:
    Compiler(std::string name, std::ostream& log)
        : name_(std::move(name)), log_(log), packageFolder_(platform::joinPath("..", name_)),
          classesFolder_(platform::joinPath(packageFolder_, "Classes")) {}

    std::optional<CompiledPackage> run() {
        const std::vector<std::string> fileNames = sourceFileNames(classesFolder_);
        if (fileNames.empty())
            return std::nullopt;
        package_.name = name_;
        log_ << "--------------------" << name_ << "--------------------" << std::endl;
        for (const std::string& fileName : fileNames) {
            log_ << "Parsing " << stemOf(fileName) << std::endl;
            SourceFile source{fileName, scan(fileName)};
            package_.classes.push_back({source.facts.className, source.facts.parentName, fileName});
            for (const Directive& directive : source.facts.directives)
                import(fileName, directive);
            sources_.push_back(std::move(source));
        }
        for (const SourceFile& source : sources_) {
            log_ << "Compiling " << source.facts.className << std::endl;
            for (const ObjectReference& reference : source.facts.references)
                resolve(source.fileName, reference);
        }
        return std::move(package_);
    }

private:
    [[noreturn]] void fail(const std::string& fileName, int line,
                           const std::string& message) const {
        throw CompileFailure(platform::joinPath(classesFolder_, fileName) + "(" +
                             std::to_string(line) + ") : Error, " + message);
    }

    ScriptFacts scan(const std::string& fileName) const {
        try {
            return scanScript(readWholeFile(platform::joinPath(classesFolder_, fileName)),
                              fileName);
        } catch (const ScriptError& error) {
            fail(fileName, error.line(), error.what());
        }
    }

    void import(const std::string& fileName, const Directive& directive) {
        if (directive.verb != "IMPORT" ||
            (directive.type != "TEXTURE" && directive.type != "AUDIO"))
            return;
        const std::optional<std::string> file = directive.parameter("FILE");
        if (!file || file->empty())
            fail(fileName, directive.line, "Missing FILE= in #exec " + directive.type + " IMPORT");
        const std::string objectName = directive.parameter("NAME").value_or(stemOf(*file));
        const std::string path = platform::joinPath(packageFolder_, *file);
        if (directive.type == "TEXTURE") {
            const TextureProbe probe = probeTexture(path, *file);
            if (!probe.problem.empty())
                fail(fileName, directive.line, probe.problem);
            log_ << "Importing texture " << objectName << " from " << *file << " (" << probe.width
                 << "x" << probe.height << ")" << std::endl;
            package_.textures.push_back({objectName, *file, probe.width, probe.height});
        } else {
            const SoundProbe probe = probeSound(path, *file);
            if (!probe.problem.empty())
                fail(fileName, directive.line, probe.problem);
            log_ << "Importing sound " << objectName << " from " << *file << " ("
                 << (probe.seconds ? formatSeconds(*probe.seconds) : "length unknown") << ")"
                 << std::endl;
            package_.sounds.push_back({objectName, *file, probe.seconds});
        }
    }

    template <typename Objects> static bool named(const Objects& objects, std::string_view name) {
        return std::any_of(objects.begin(), objects.end(), [name](const auto& object) {
            return equalsIgnoringCase(object.name, name);
        });
    }

    // Whether `written` (NAME or PACKAGE.[GROUP.]NAME) can be found among
    // `objects`. Objects of the game's own packages are taken on trust: the
    // stand-in cannot look inside them.
    template <typename Objects>
    bool resolves(const Objects& objects, std::string_view written) const {
        const auto firstDot = written.find('.');
        if (firstDot == std::string_view::npos)
            return named(objects, written);
        const std::string_view qualifier = written.substr(0, firstDot);
        if (isStockPackage(qualifier))
            return true;
        return equalsIgnoringCase(qualifier, name_) &&
               named(objects, written.substr(written.rfind('.') + 1));
    }

    void resolve(const std::string& fileName, const ObjectReference& reference) const {
        switch (reference.kind) {
        case ObjectReference::Kind::Texture:
            if (!resolves(package_.textures, reference.name))
                fail(fileName, reference.line,
                     "Unknown texture " + ucc::quoted(reference.name) +
                         ": no #exec TEXTURE IMPORT of package " + name_ + " names it");
            break;
        case ObjectReference::Kind::Sound:
            if (!resolves(package_.sounds, reference.name))
                fail(fileName, reference.line,
                     "Unknown sound " + ucc::quoted(reference.name) +
                         ": no #exec AUDIO IMPORT of package " + name_ + " names it");
            break;
        case ObjectReference::Kind::Class:
            if (!resolves(package_.classes, reference.name))
                fail(fileName, reference.line,
                     "Unknown class " + ucc::quoted(reference.name) + ": not a class of package " +
                         name_);
            break;
        }
    }

    std::string name_;
    std::ostream& log_;
    std::string packageFolder_; // ..\NAME, beside the System folder
    std::string classesFolder_;
    CompiledPackage package_;
    std::vector<SourceFile> sources_;
};

} // namespace

std::optional<CompiledPackage> compilePackage(const std::string& name, std::ostream& log) {
    return Compiler(name, log).run();
}

std::string missingSourcesMessage(const std::string& name) {
    return "Error: Can't find files matching ..\\" + name + "\\Classes\\*.uc";
}

} // namespace tavrin::ucc
