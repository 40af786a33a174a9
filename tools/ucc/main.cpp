// A stand-in for the game's command-line tool, so that the wizard can be run
// and tested without the game. It behaves like the real tool where the wizard
// can see it: the no-argument run sets up a missing configuration, and "make"
// compiles the packages the configuration lists, writing NAME.u only for a
// package whose sources hold up to the checks the game's compiler would make.
//
// Started as ucc.exe it is the Windows tool: it works in the folder it is
// started in. Started under a name of the game's Linux builds (ucc-bin,
// ucc-bin-amd64, ucc-bin-arm64...) it is one of them: it must be started in
// its own folder and, unless told "-nohomedir", keeps its configuration and
// writes NAME.u in the user's ~/.utpg/System, reading the configuration of its
// own folder only while the user has none there.
//
// "compress FILE" writes FILE.uz beside FILE: the game's head of a .uz file
// (its signature and FILE's name) and a body of the stand-in's own. As the
// game's Linux builds do, a native build takes a relative FILE from its
// per-user folder, with or without -nohomedir.

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tools/ucc/Config.h"
#include "tools/ucc/DefaultConfig.h"
#include "tools/ucc/LogFile.h"
#include "tools/ucc/PackageCompiler.h"
#include "tools/ucc/PackageFile.h"
#include "tools/ucc/Text.h"
#include "tools/ucc/UzFile.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace tavrin;
namespace fs = std::filesystem;

struct Options {
    std::string command;
    // The plain words after the command: compress's file.
    std::vector<std::string> words;
    std::optional<std::string> configuration;
    bool noHomeDir = false;
};

// The first plain word is the command; KEY=VALUE words and words starting
// with "-" are switches, of which only ini= and -nohomedir mean something
// here. Further words ("all") are ignored.
Options parseArguments(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (ucc::startsWithIgnoringCase(argument, "ini=")) {
            options.configuration = argument.substr(4);
        } else if (argument.starts_with('-')) {
            if (ucc::equalsIgnoringCase(argument, "-nohomedir"))
                options.noHomeDir = true;
        } else if (argument.find('=') == std::string::npos) {
            if (options.command.empty())
                options.command = argument;
            else
                options.words.push_back(argument);
        }
    }
    return options;
}

// Where this run finds its configuration and puts NAME.u.
struct Layout {
    // Started under a name of the game's Linux builds.
    bool native = false;
    // A native build's per-user folder, ~/.utpg/System; empty with -nohomedir
    // or for the Windows tool.
    std::string home;
    // The configuration read, and the one a no-argument run creates.
    std::string configuration{ucc::kConfigurationName};
    // Where NAME.u is written; empty: the working directory.
    std::string output;
};

bool startedAsNativeBuild(const char* argv0) {
    return ucc::startsWithIgnoringCase(fs::path(argv0).filename().string(), "ucc-bin");
}

// The Linux builds are started from their own folder, as the game's scripts
// do, and find the game's folders from there.
bool inItsOwnFolder(const char* argv0) {
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(argv0), error).parent_path();
    return !error && fs::equivalent(folder, fs::current_path(error), error) && !error;
}

Layout layoutFor(const char* argv0, const Options& options) {
    Layout layout;
    layout.native = startedAsNativeBuild(argv0);
    if (layout.native && !options.noHomeDir) {
        const char* home = std::getenv("HOME");
        if (home != nullptr && *home != '\0')
            layout.home = (fs::path(home) / ".utpg" / "System").string();
    }
    if (options.configuration) {
        layout.configuration = *options.configuration;
    } else if (!layout.home.empty()) {
        const std::string inHome = platform::joinPath(layout.home, ucc::kConfigurationName);
        if (platform::fileExists(inHome) || !platform::fileExists(layout.configuration))
            layout.configuration = inHome;
    }
    layout.output = layout.home;
    return layout;
}

// The tests slow the tool down on purpose to see what the wizard does while
// it still runs; an unset or unreadable value means no delay.
std::chrono::milliseconds delayFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    unsigned long milliseconds = 0;
    if (value != nullptr) {
        const char* end = value + std::strlen(value);
        if (std::from_chars(value, end, milliseconds).ptr != end)
            milliseconds = 0;
    }
    return std::chrono::milliseconds(milliseconds);
}

// Or they hold it at a gate until they open it: the tool first leaves
// GATE.waiting beside the gate, to say it got there, then goes on once a file
// named GATE appears. A test then waits for what it means to see, never for a
// fixed time.
void waitAtGate(const char* name) {
    const char* gate = std::getenv(name);
    if (gate == nullptr || *gate == '\0')
        return;
    platform::OutputFile marker(std::string(gate) + ".waiting");
    marker.close();
    while (!platform::fileExists(gate))
        platform::sleepFor(std::chrono::milliseconds(2));
}

void delayBeforeWriting() {
    platform::sleepFor(delayFromEnvironment("UCC_STANDIN_DELAY_BEFORE_MS"));
    waitAtGate("UCC_STANDIN_GATE_BEFORE");
}

void delayAfterWriting() {
    platform::sleepFor(delayFromEnvironment("UCC_STANDIN_DELAY_AFTER_MS"));
    waitAtGate("UCC_STANDIN_GATE_AFTER");
}

bool configurationDisabled() {
    const char* value = std::getenv("UCC_STANDIN_NO_CONFIG");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

// This run's log; none before it is opened or when it cannot be written.
ucc::LogFile* runLog = nullptr;

void logLine(std::string_view event, std::string_view text) {
    if (runLog != nullptr)
        runLog->write(event, text);
}

// A line for the user, and for the log: the tool's own errors ("Error: ...")
// and the compiler's ("FILE.uc(LINE) : Error, ...") as errors, the rest as
// plain log lines.
void say(const std::string& line) {
    std::cout << line << std::endl;
    constexpr std::string_view kError = "Error: ";
    if (line.starts_with(kError))
        logLine("Error", std::string_view(line).substr(kError.size()));
    else if (line.find(") : Error, ") != std::string::npos)
        logLine("Error", line);
    else
        logLine("Log", line);
}

// The compiler's progress, said line by line as it comes.
class SayLines : public std::streambuf {
protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') {
            say(pending_);
            pending_.clear();
        } else {
            pending_ += traits_type::to_char_type(c);
        }
        return c;
    }

private:
    std::string pending_;
};

int abortCompile(const std::string& error) {
    say(error);
    say("Compile aborted due to errors.");
    return 1;
}

// No sources for a package the game does not ship: the game's tool stops
// with a critical error, which its log keeps as such.
int abortWithoutSources(const std::string& name) {
    const std::string message = ucc::missingSourcesMessage(name);
    std::cout << message << std::endl;
    logLine("Critical", "appError called:");
    logLine("Critical", std::string_view(message).substr(std::string_view("Error: ").size()));
    say("Compile aborted due to errors.");
    return 1;
}

void sayWhereFilesGo(const Layout& layout) {
    if (layout.home.empty())
        return;
    say("WARNING: using preference directory: " + layout.home + "/");
    say("WARNING: Using system ini file: " + layout.configuration);
}

int runWithoutCommand(const Layout& layout) {
    sayWhereFilesGo(layout);
    say("=======================================");
    say("ucc.exe: stand-in for the game tool");
    say("Usage: ucc make [ini=FILE] [-nohomedir]");
    say("=======================================");
    if (!configurationDisabled() && !platform::fileExists(layout.configuration)) {
        delayBeforeWriting();
        std::error_code ignored;
        if (!layout.home.empty())
            fs::create_directories(layout.home, ignored);
        // The Linux builds write their files with LF, the Windows ones CR LF.
        ucc::createConfiguration(layout.configuration,
                                 layout.native ? ucc::LineEnd::Lf : ucc::LineEnd::CrLf);
        delayAfterWriting();
    }
    return 0;
}

// Whether NAME.u is already there for the game: where this run writes it, or
// in the game's System folder, where the game's search paths find packages.
bool alreadyCompiled(const Layout& layout, const std::string& name) {
    const std::string file = name + ".u";
    return platform::fileExists(file) || platform::fileExists("../System/" + file) ||
           (!layout.output.empty() &&
            platform::fileExists(platform::joinPath(layout.output, file)));
}

int runMake(const Layout& layout) {
    sayWhereFilesGo(layout);
    if (!platform::fileExists(layout.configuration)) {
        say("Error: Can't find configuration file " + layout.configuration);
        return 1;
    }
    const std::vector<std::string> packages = ucc::readValues(
        ucc::readWholeFile(layout.configuration), "Editor.EditorEngine", "EditPackages");
    bool wrote = false;
    for (const std::string& name : packages) {
        if (name.empty() || alreadyCompiled(layout, name))
            continue;
        std::optional<ucc::CompiledPackage> package;
        try {
            SayLines lines;
            std::ostream progress(&lines);
            package = ucc::compilePackage(name, progress);
        } catch (const ucc::CompileFailure& failure) {
            return abortCompile(failure.what());
        }
        if (!package) {
            // The game's own packages ship compiled, without their sources.
            if (ucc::isStockPackage(name))
                continue;
            return abortWithoutSources(name);
        }
        say("Saving " + name + ".u");
        delayBeforeWriting();
        std::error_code ignored;
        if (!layout.output.empty())
            fs::create_directories(layout.output, ignored);
        if (!ucc::savePackage(*package, layout.output))
            return abortCompile("Error: Can't save " + name + ".u");
        wrote = true;
    }
    if (wrote)
        delayAfterWriting();
    say("Success - 0 error(s), 0 warnings");
    return 0;
}

// Where a native build finds a relative name given to compress: its per-user
// folder, which -nohomedir does not change for this commandlet.
fs::path compressSource(const Layout& layout, const std::string& word) {
    fs::path source(word);
    if (!layout.native || source.is_absolute())
        return source;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return source;
    return fs::path(home) / ".utpg" / "System" / source;
}

int runCompress(const Layout& layout, const Options& options) {
    sayWhereFilesGo(layout);
    say("Executing Class IpDrv.CompressCommandlet");
    if (options.words.empty()) {
        say("Error: compress: no file to compress");
        return 1;
    }
    for (const std::string& word : options.words) {
        const fs::path source = compressSource(layout, word);
        const std::string shown = source.string();
        if (!platform::fileExists(shown)) {
            say("Error: Can't open " + shown);
            return 1;
        }
        const std::string original = ucc::readWholeFile(shown);
        say("Compressing " + shown + " (" + std::to_string(original.size()) + " bytes)");
        delayBeforeWriting();
        const std::string target = shown + ".uz";
        const std::string compressed =
            ucc::uzHeader(source.filename().string()) + ucc::uzBody(original);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(compressed.data(), static_cast<std::streamsize>(compressed.size()));
        out.close();
        if (!out) {
            say("Error: Can't write " + target);
            return 1;
        }
        const auto percent = original.empty() ? 100 : compressed.size() * 100 / original.size();
        say("Compressed " + shown + " -> " + target + " (" + std::to_string(percent) + "%)");
        say("Stand-in: the game's .uz head (signature 5678, the file's name); the body is "
            "not compressed");
    }
    delayAfterWriting();
    return 0;
}

std::string englishOperation(platform::IoFailure::Operation operation) {
    switch (operation) {
    case platform::IoFailure::Operation::Open:
        return "Can't open";
    case platform::IoFailure::Operation::Create:
        return "Can't create";
    case platform::IoFailure::Operation::Read:
        return "Can't read";
    case platform::IoFailure::Operation::Write:
        return "Can't write";
    case platform::IoFailure::Operation::Close:
        return "Can't close";
    }
    return "Can't use";
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = parseArguments(argc, argv);
    const Layout layout = layoutFor(argc > 0 ? argv[0] : "ucc.exe", options);
    if (layout.native && !inItsOwnFolder(argv[0])) {
        say("Error: start " + fs::path(argv[0]).filename().string() + " in its own folder");
        return 1;
    }
    std::string logFolder = layout.output;
    if (!logFolder.empty()) {
        std::error_code ignored;
        fs::create_directories(logFolder, ignored);
    }
    ucc::LogFile log(logFolder.empty() ? ucc::logName(layout.native)
                                       : platform::joinPath(logFolder, ucc::logName(layout.native)),
                     !layout.native);
    runLog = &log;
    try {
        if (options.command.empty())
            return runWithoutCommand(layout);
        if (ucc::equalsIgnoringCase(options.command, "make"))
            return runMake(layout);
        if (ucc::equalsIgnoringCase(options.command, "compress"))
            return runCompress(layout, options);
        say("Error: Unknown command " + ucc::quoted(options.command));
        return 1;
    } catch (const platform::IoFailure& failure) {
        const std::string reason = failure.kind() == platform::ErrorKind::EndOfFile
                                       ? std::string("the file ends too early")
                                       : std::strerror(failure.systemCode());
        say("Error: " + englishOperation(failure.operation()) + " " + failure.file() + ": " +
            reason);
        return 1;
    }
}
