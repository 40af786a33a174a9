// A stand-in for the game's command-line tool, so that the wizard can be run
// and tested without the game. It behaves like the real tool where the wizard
// can see it: the no-argument run sets up a missing configuration, and "make"
// compiles the packages the configuration lists, writing NAME.u only for a
// package whose sources hold up to the checks the game's compiler would make.

#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tools/ucc/Config.h"
#include "tools/ucc/DefaultConfig.h"
#include "tools/ucc/PackageCompiler.h"
#include "tools/ucc/PackageFile.h"
#include "tools/ucc/Text.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace tavrin;

struct Options {
    std::string command;
    std::string configuration{ucc::kConfigurationName};
};

// The first plain word is the command; KEY=VALUE words are switches, of which
// only ini= means something here. Further words ("all") are ignored.
Options parseArguments(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (ucc::startsWithIgnoringCase(argument, "ini=")) {
            options.configuration = argument.substr(4);
        } else if (argument.find('=') == std::string::npos && options.command.empty()) {
            options.command = argument;
        }
    }
    return options;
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

void delayBeforeWriting() {
    platform::sleepFor(delayFromEnvironment("UCC_STANDIN_DELAY_BEFORE_MS"));
}

void delayAfterWriting() {
    platform::sleepFor(delayFromEnvironment("UCC_STANDIN_DELAY_AFTER_MS"));
}

bool configurationDisabled() {
    const char* value = std::getenv("UCC_STANDIN_NO_CONFIG");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

void say(const std::string& line) {
    std::cout << line << std::endl;
}

int abortCompile(const std::string& error) {
    say(error);
    say("Compile aborted due to errors.");
    return 1;
}

int runWithoutCommand(const Options& options) {
    say("=======================================");
    say("ucc.exe: stand-in for the game tool");
    say("Usage: ucc make [ini=FILE]");
    say("=======================================");
    if (!configurationDisabled() && !platform::fileExists(options.configuration)) {
        delayBeforeWriting();
        ucc::createConfiguration(options.configuration);
        delayAfterWriting();
    }
    return 0;
}

int runMake(const Options& options) {
    if (!platform::fileExists(options.configuration)) {
        say("Error: Can't find configuration file " + options.configuration);
        return 1;
    }
    const std::vector<std::string> packages = ucc::readValues(
        ucc::readWholeFile(options.configuration), "Editor.EditorEngine", "EditPackages");
    bool wrote = false;
    for (const std::string& name : packages) {
        if (name.empty() || platform::fileExists(name + ".u"))
            continue;
        std::optional<ucc::CompiledPackage> package;
        try {
            package = ucc::compilePackage(name, std::cout);
        } catch (const ucc::CompileFailure& failure) {
            return abortCompile(failure.what());
        }
        if (!package) {
            // The game's own packages ship compiled, without their sources.
            if (ucc::isStockPackage(name))
                continue;
            return abortCompile(ucc::missingSourcesMessage(name));
        }
        say("Saving " + name + ".u");
        delayBeforeWriting();
        if (!ucc::savePackage(*package))
            return abortCompile("Error: Can't save " + name + ".u");
        wrote = true;
    }
    if (wrote)
        delayAfterWriting();
    say("Success - 0 error(s), 0 warnings");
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
    try {
        if (options.command.empty())
            return runWithoutCommand(options);
        if (ucc::equalsIgnoringCase(options.command, "make"))
            return runMake(options);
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
