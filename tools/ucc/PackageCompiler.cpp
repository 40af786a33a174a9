#include "tools/ucc/PackageCompiler.h"

#include "platform/FileSystem.h"
#include "tools/ucc/Config.h"
#include "tools/ucc/Files.h"
#include "tools/ucc/MediaProbe.h"
#include "tools/ucc/ScriptLexer.h"
#include "tools/ucc/Text.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace tavrin::ucc {

namespace {

struct SourceFile {
    std::string stem;
    LexedSource lexed;
};

// The value of KEY= in an #exec command: quoted, or up to the next blank.
std::optional<std::string> execParameter(std::string_view command, std::string_view key) {
    for (std::size_t at = 0; at + key.size() < command.size(); ++at) {
        if (at > 0 && !isBlank(command[at - 1]))
            continue;
        if (!startsWithName(command.substr(at), key) || command[at + key.size()] != '=')
            continue;
        std::string_view value = command.substr(at + key.size() + 1);
        if (!value.empty() && value.front() == '"') {
            value.remove_prefix(1);
            return std::string(value.substr(0, value.find('"')));
        }
        std::size_t end = 0;
        while (end < value.size() && !isBlank(value[end]))
            ++end;
        return std::string(value.substr(0, end));
    }
    return std::nullopt;
}

std::vector<std::string_view> leadingWords(std::string_view text, std::size_t count) {
    std::vector<std::string_view> words;
    while (words.size() < count) {
        text = trimmed(text);
        if (text.empty())
            break;
        std::size_t end = 0;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return words;
}

// An import without NAME= is named after its file, as the game does.
std::string fileStem(std::string_view file) {
    const std::size_t slash = file.find_last_of("\\/");
    if (slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    return std::string(file.substr(0, file.rfind('.')));
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

class PackageCompiler {
public:
    explicit PackageCompiler(const std::string& name) { package_.name = name; }

    CompileOutcome run() {
        CompileOutcome outcome;
        const auto names = filesWithExtension(classesFolder(), ".uc");
        if (names.empty()) {
            if (isStockPackage(package_.name)) {
                outcome.kind = CompileOutcome::Kind::Stock;
                return outcome;
            }
            outcome.error = "Error: Can't find files matching " + classesFolder() + "\\*.uc";
            return outcome;
        }
        std::optional<std::string> error = load(names);
        // A compile runs in passes over all files, as the game's does:
        // declarations and structure, then the imports, then the references,
        // which may name what any file of the package declares or imports.
        for (auto pass : {&PackageCompiler::parse, &PackageCompiler::runImports,
                          &PackageCompiler::checkReferences}) {
            for (const SourceFile& source : sources_) {
                if (error)
                    break;
                error = (this->*pass)(source);
            }
        }
        if (error) {
            outcome.error = *error;
            return outcome;
        }
        outcome.kind = CompileOutcome::Kind::Compiled;
        outcome.package = package_;
        return outcome;
    }

private:
    std::string packageFolder() const { return "..\\" + package_.name; }
    std::string classesFolder() const { return packageFolder() + "\\Classes"; }

    std::string errorAt(const SourceFile& source, int line, std::string_view message) const {
        return classesFolder() + "\\" + source.stem + ".uc(" + std::to_string(line) +
               ") : Error, " + std::string(message);
    }

    std::optional<std::string> load(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            SourceFile source{name.substr(0, name.size() - 3), {}};
            const auto text = readWholeFile(platform::joinPath(classesFolder(), name));
            if (!text)
                return errorAt(source, 1, "Can't read the file");
            LexResult lexed = lexSource(*text);
            if (lexed.error)
                return errorAt(source, lexed.error->line, lexed.error->message);
            source.lexed = std::move(lexed.source);
            sources_.push_back(std::move(source));
        }
        return std::nullopt;
    }

    std::optional<std::string> parse(const SourceFile& source) {
        if (auto error = checkDeclaration(source))
            return error;
        return checkBalance(source);
    }

    // "class <own file name> expands|extends <parent>" must come first.
    std::optional<std::string> checkDeclaration(const SourceFile& source) {
        const auto& tokens = source.lexed.tokens;
        const auto word = [&](std::size_t index) -> const Token* {
            if (index >= tokens.size() || tokens[index].kind != Token::Kind::Word)
                return nullptr;
            return &tokens[index];
        };
        const Token* keyword = word(0);
        if (keyword == nullptr || !sameName(keyword->text, "class"))
            return errorAt(source, tokens.empty() ? 1 : tokens[0].line,
                           "Missing class declaration: the file must begin with 'class " +
                               source.stem + " expands <parent>'");
        const Token* name = word(1);
        if (name == nullptr)
            return errorAt(source, keyword->line, "Missing class name after 'class'");
        if (!sameName(name->text, source.stem))
            return errorAt(source, name->line,
                           "Class name " + quoted(name->text) + " does not match the file name " +
                               quoted(source.stem + ".uc"));
        const Token* relation = word(2);
        if (relation == nullptr ||
            !(sameName(relation->text, "expands") || sameName(relation->text, "extends")))
            return errorAt(source, relation ? relation->line : name->line,
                           "Expected 'expands' or 'extends' after class name " +
                               quoted(name->text));
        const Token* parent = word(3);
        if (parent == nullptr)
            return errorAt(source, relation->line,
                           "Missing parent class name after " + quoted(relation->text));
        package_.classes.push_back(name->text);
        return std::nullopt;
    }

    std::optional<std::string> checkBalance(const SourceFile& source) {
        struct Open {
            char symbol;
            int line;
        };
        std::vector<Open> open;
        for (const Token& token : source.lexed.tokens) {
            if (token.kind != Token::Kind::Symbol)
                continue;
            const char symbol = token.text[0];
            if (symbol == '{' || symbol == '(') {
                open.push_back({symbol, token.line});
                continue;
            }
            if (symbol != '}' && symbol != ')')
                continue;
            const char opener = symbol == '}' ? '{' : '(';
            if (open.empty())
                return errorAt(source, token.line,
                               "Unexpected " + quoted(token.text) + " without a matching " +
                                   quoted(std::string(1, opener)));
            if (open.back().symbol != opener)
                return errorAt(source, token.line,
                               quoted(token.text) + " does not match the " +
                                   quoted(std::string(1, open.back().symbol)) + " of line " +
                                   std::to_string(open.back().line));
            open.pop_back();
        }
        if (!open.empty()) {
            const char closer = open.back().symbol == '{' ? '}' : ')';
            return errorAt(source, open.back().line,
                           quoted(std::string(1, open.back().symbol)) +
                               " is never closed: missing " + quoted(std::string(1, closer)));
        }
        return std::nullopt;
    }

    std::optional<std::string> runImports(const SourceFile& source) {
        for (const ExecLine& exec : source.lexed.execs) {
            const auto words = leadingWords(exec.command, 2);
            if (words.size() < 2 || !sameName(words[1], "IMPORT"))
                continue;
            const bool texture = sameName(words[0], "TEXTURE");
            if (!texture && !sameName(words[0], "AUDIO"))
                continue;
            const char* what = texture ? "TEXTURE" : "AUDIO";
            const auto file = execParameter(exec.command, "FILE");
            if (!file || file->empty())
                return errorAt(source, exec.line,
                               std::string("#exec ") + what + " IMPORT is missing FILE=");
            const std::string name = execParameter(exec.command, "NAME").value_or(fileStem(*file));
            const std::string path = platform::joinPath(packageFolder(), *file);
            auto error =
                texture ? importTexture(name, *file, path) : importSound(name, *file, path);
            if (error)
                return errorAt(source, exec.line, *error);
        }
        return std::nullopt;
    }

    std::optional<std::string> importTexture(const std::string& name, const std::string& file,
                                             const std::string& path) {
        const PcxProbe probe = probePcx(path);
        switch (probe.verdict) {
        case PcxProbe::Verdict::Missing:
            return "Texture import failed: can't find file " + quoted(file);
        case PcxProbe::Verdict::NotPcx:
            return "Texture import failed: " + quoted(file) + " is not a PCX image";
        case PcxProbe::Verdict::NotPaletted:
            return "Texture import failed: " + quoted(file) + " has " +
                   std::to_string(probe.bitsPerPixel) + " bits in " + std::to_string(probe.planes) +
                   " planes; only 256-colour images (8 bits in 1 plane) can be imported";
        case PcxProbe::Verdict::BadSize:
            return "Texture import failed: " + quoted(file) + " is " + std::to_string(probe.width) +
                   "x" + std::to_string(probe.height) + "; width and height must be powers of two";
        case PcxProbe::Verdict::Good:
            break;
        }
        package_.textures.push_back({name, file, probe.width, probe.height});
        return std::nullopt;
    }

    std::optional<std::string> importSound(const std::string& name, const std::string& file,
                                           const std::string& path) {
        const WavProbe probe = probeWav(path);
        switch (probe.verdict) {
        case WavProbe::Verdict::Missing:
            return "Audio import failed: can't find file " + quoted(file);
        case WavProbe::Verdict::NotWave:
            return "Audio import failed: " + quoted(file) + " is not a RIFF/WAVE sound";
        case WavProbe::Verdict::Good:
            break;
        }
        package_.sounds.push_back({name, file, probe.seconds});
        return std::nullopt;
    }

    std::optional<std::string> checkReferences(const SourceFile& source) {
        const auto& tokens = source.lexed.tokens;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const Token& literal = tokens[i];
            const Token& keyword = tokens[i - 1];
            if (literal.kind != Token::Kind::Name || !literal.glued ||
                keyword.kind != Token::Kind::Word)
                continue;
            std::optional<std::string> problem;
            if (sameName(keyword.text, "Texture"))
                problem = checkImported(literal.text, "texture", package_.textures);
            else if (sameName(keyword.text, "Sound"))
                problem = checkImported(literal.text, "sound", package_.sounds);
            else if (sameName(keyword.text, "class"))
                problem = checkClass(literal.text);
            if (problem)
                return errorAt(source, literal.line, *problem);
        }
        return std::nullopt;
    }

    // The package's own name may qualify what it imports.
    std::string_view withoutOwnPackage(std::string_view reference) const {
        const std::size_t dot = reference.find('.');
        if (dot != std::string_view::npos && sameName(reference.substr(0, dot), package_.name))
            reference.remove_prefix(dot + 1);
        return reference;
    }

    template <typename Imported>
    std::optional<std::string> checkImported(const std::string& reference, const char* what,
                                             const std::vector<Imported>& imports) const {
        const std::string_view name = withoutOwnPackage(reference);
        const bool found = std::any_of(imports.begin(), imports.end(), [&](const Imported& item) {
            return sameName(item.name, name);
        });
        if (found)
            return std::nullopt;
        return std::string("Unknown ") + what + " " + quoted(reference) + ": package " +
               package_.name + " imports no " + what + " of that name";
    }

    // Unqualified class names belong to the engine, which the stand-in takes
    // on trust; a qualified one must be a class of the package itself.
    std::optional<std::string> checkClass(const std::string& reference) const {
        const std::size_t dot = reference.find('.');
        if (dot == std::string::npos)
            return std::nullopt;
        const std::string_view owner = std::string_view(reference).substr(0, dot);
        const std::string_view name = std::string_view(reference).substr(dot + 1);
        const bool found =
            sameName(owner, package_.name) &&
            std::any_of(package_.classes.begin(), package_.classes.end(),
                        [&](const std::string& declared) { return sameName(declared, name); });
        if (found)
            return std::nullopt;
        return "Unknown class " + quoted(reference) + ": not a class of package " + package_.name;
    }

    CompiledPackage package_;
    std::vector<SourceFile> sources_;
};

std::string formatSeconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace

CompileOutcome compilePackage(const std::string& name) {
    return PackageCompiler(name).run();
}

std::string describePackage(const CompiledPackage& package) {
    std::string text;
    const auto line = [&](const std::string& content) { text += content + "\r\n"; };
    line("Package " + package.name);
    line("Written by tavrin's stand-in for the game tool ucc.exe; not a real Unreal package.");
    for (const std::string& name : package.classes)
        line("Class " + name);
    for (const ImportedTexture& texture : package.textures)
        line("Texture " + texture.name + " from " + texture.file + ", " +
             std::to_string(texture.width) + "x" + std::to_string(texture.height));
    for (const ImportedSound& sound : package.sounds)
        line("Sound " + sound.name + " from " + sound.file + ", " +
             (sound.seconds ? formatSeconds(*sound.seconds) : std::string("length unknown")));
    return text;
}

} // namespace tavrin::ucc
