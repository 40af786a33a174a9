// The stand-in for the game's command-line tool ucc.exe: it creates the game
// configuration when run bare and, for "make", compiles the packages of
// EditPackages with the checks the wizard's sources must pass. What it writes
// as NAME.u is a readable summary, not a real package.

#include "platform/FileSystem.h"
#include "tools/ucc/Config.h"
#include "tools/ucc/Files.h"
#include "tools/ucc/PackageCompiler.h"
#include "tools/ucc/Text.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace tavrin;
using namespace tavrin::ucc;

void say(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Whoever watches the tool sees each line as it happens, even through a
    // pipe, and in order with the delays below.
    std::fflush(stdout);
}

struct CommandLine {
    std::string command;
    std::string configName{kConfigName};
};

// The first plain word is the command; ini=FILE picks the configuration, as
// for the real tool; other words (make's "all", switches) change nothing.
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (startsWithName(word, "ini=") && word.size() > 4)
            line.configName = std::string(word.substr(4));
        else if (line.command.empty() && word.find('=') == std::string_view::npos)
            line.command = std::string(word);
    }
    return line;
}

// Test controls: the wizard's waits are tested against a tool that is slow at
// a chosen moment.
std::chrono::milliseconds delayFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    long milliseconds = 0;
    if (value != nullptr) {
        const std::string_view text = value;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), milliseconds);
        if (error != std::errc() || milliseconds < 0)
            milliseconds = 0;
    }
    return std::chrono::milliseconds(milliseconds);
}

bool flagFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
}

void pause(std::chrono::milliseconds delay) {
    if (delay.count() > 0)
        platform::sleepFor(delay);
}

int showBanner(const std::string& configName) {
    say("=======================================");
    say("ucc.exe: stand-in for the game's command-line tool");
    say("It checks and summarises packages; it compiles nothing real.");
    say("=======================================");
    say("");
    say("Usage:");
    say("   ucc make [ini=FILE]");
    if (platform::fileExists(configName) || flagFromEnvironment("UCC_STANDIN_NO_CONFIG"))
        return 0;
    // A first run of the game seeds its configuration from Default.ini.
    if (platform::fileExists(kDefaultConfigName)) {
        if (platform::copyFile(kDefaultConfigName, configName)) {
            say("Created " + configName + " from " + std::string(kDefaultConfigName));
            return 0;
        }
    } else if (writeWholeFile(configName, builtInDefaultConfig())) {
        say("Created " + configName + " with the default settings");
        return 0;
    }
    say("Error: Can't create " + configName);
    return 1;
}

int abortCompile(std::string_view error) {
    say(error);
    say("Compile aborted due to errors.");
    return 1;
}

int make(const std::string& configName) {
    const auto config = readWholeFile(configName);
    if (!config)
        return abortCompile("Error: Can't find the configuration file " + configName);

    bool wroteAny = false;
    for (const std::string& name : editPackages(*config)) {
        say("--------------------" + name + "--------------------");
        const std::string output = name + ".u";
        if (platform::fileExists(output))
            continue;
        const CompileOutcome outcome = compilePackage(name);
        if (outcome.kind == CompileOutcome::Kind::Stock)
            continue;
        if (outcome.kind == CompileOutcome::Kind::Failed)
            return abortCompile(outcome.error);
        say("Analyzing...");
        for (const std::string& className : outcome.package.classes)
            say("Parsing " + className);
        for (const std::string& className : outcome.package.classes)
            say("Compiling " + className);
        pause(delayFromEnvironment("UCC_STANDIN_DELAY_BEFORE_MS"));
        if (!writeWholeFile(output, describePackage(outcome.package)))
            return abortCompile("Error: Can't write " + output);
        wroteAny = true;
    }
    if (wroteAny)
        pause(delayFromEnvironment("UCC_STANDIN_DELAY_AFTER_MS"));
    say("Success - 0 error(s), 0 warnings");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = readCommandLine(argc, argv);
    if (line.command.empty())
        return showBanner(line.configName);
    if (sameName(line.command, "make"))
        return make(line.configName);
    return abortCompile("Error: Unknown command '" + line.command + "'; the stand-in knows 'make'");
}
