// Kills runs at random moments and checks, after a restart, that the user's
// configuration is back byte for byte and nothing of the run is left: not in
// the tool's folder, not in the package folder, not as a half-written file.
//
//   crash_trials [TRIALS] [SEED]
//
// Each build trial prepares a game folder with the stand-in tool (as the
// Windows tool in System, or as the native 64-bit build in its own folder,
// by turns) and one of several kinds of configuration, runs the command
// line's whole sequence in a process of its own (the package step, the
// texture at its size, the build, the clean-up), freezes and kills it (with
// the tool it started) at a random moment, then does what the wizard does
// when it starts again: settles what the run left. Nothing of the package
// may be left then (its folder, its journal, a NAME.u outside System, a
// NAME.u in System that is not whole). A build after that must give the
// configuration back too, and must compile where the configuration has the
// line the patch looks for: a follow-up build that fails there is a finding
// like a lost configuration, and is printed with what it said.
//
// Then a quarter as many conversion trials: a converted greeting written as
// the command line and the wizard write it, killed at a random moment; the
// target must be missing or whole, and writing it again must succeed and
// leave no temporary of ours. The tool's own output goes nowhere; the report
// goes to the standard output.

#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "build/Recovery.h"
#include "build/StartRecovery.h"
#include "package/PackageJournal.h"
#include "platform/LockedFile.h"
#include "platform/NewFile.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tavrin;

struct Kind {
    const char* label;
    std::optional<std::string> configuration; // none: the tool writes one
    // Whether a build compiles with it: the patch finds its line and the
    // packages the logo's classes build on are listed before it.
    bool compiles;
};

std::vector<Kind> kinds() {
    const std::string stock = testing::stockConfiguration();
    return {
        {"stock", stock, true},
        {"line-feeds-only", "[Editor.EditorEngine]\nEditPackages=UTBrowser\nA=1\n", false},
        {"no-anchor", "[Editor.EditorEngine]\r\nEditPackages=Core\r\n", false},
        {"anchor-twice", "EditPackages=UTBrowser\r\nX=1\r\nEditPackages=UTBrowser\r\n", false},
        {"byte-26",
         "EditPackages=UTBrowser\r\n\x1a"
         "after the end\r\n",
         false},
        {"long-line", "EditPackages=UTBrowser\r\nLong=" + std::string(300000, 'x') + "\r\n", false},
        {"no-final-line-end", "EditPackages=UTBrowser\r\nFinal=sin fin", false},
        {"empty", "", false},
        {"accents", "; configuración de Iñaki\r\nEditPackages=UTBrowser\r\n", false},
        {"written-by-the-tool", std::nullopt, true},
    };
}

// Where the stand-in tool works: System (as the Windows tool), or a native
// 64-bit build's own folder, which writes NAME.u there for the build to move.
enum class Layout { Windows, Native };

const char* labelOf(Layout layout) {
    return layout == Layout::Windows ? "windows" : "native";
}

// The native 64-bit build's place for this machine's processor.
std::string nativeTool() {
    return platform::machineName() == "aarch64" ? "SystemARM64/ucc-bin-arm64"
                                                : "System64/ucc-bin-amd64";
}

// A game folder of `layout` with the stand-in tool and `configuration` in the
// folder the tool reads it from.
struct TrialGame {
    TrialGame(Layout layout, const std::optional<std::string>& configuration)
        : game({.tool = testing::ToolPlacement::Link, .configuration = configuration}) {
        if (layout == Layout::Native) {
            const fs::path tool = game.root() / nativeTool();
            fs::create_directories(tool.parent_path());
            testing::placeTool(tool);
            if (configuration)
                testing::writeFile(tool.parent_path() / "UnrealTournament.ini", *configuration);
        }
    }

    std::string base() const { return game.rootString(); }
    game::Installation installation() const { return testing::installationIn(base()); }
    fs::path toolFolder() const {
        return fs::path(platform::resolvePath(installation().layout().toolFolder()));
    }

    testing::GameFolder game;
};

// What is wrong with the tool's folder after the restart; empty when nothing.
std::string problems(const fs::path& folder, const std::optional<std::string>& users) {
    std::string found;
    for (const char* ours : {"utaux.ini", "utaux2.ini", "tavrin.journal"}) {
        if (fs::exists(folder / ours))
            found += std::string(" left:") + ours;
    }
    const fs::path live = folder / "UnrealTournament.ini";
    if (users) {
        if (!fs::exists(live))
            found += " configuration-missing";
        else if (testing::readFile(live) != *users)
            found += " configuration-changed";
    } else if (fs::exists(live) &&
               testing::readFile(live).find("EditPackages=milogo") != std::string::npos) {
        found += " patched-copy-live";
    }
    return found;
}

// What is left of the package "milogo" after the restart; empty when
// nothing. A NAME.u in System is the build's result, and must be whole.
std::string packageProblems(const TrialGame& trial, const std::string& compiled) {
    std::string found;
    const fs::path root = trial.game.root();
    if (fs::exists(fs::symlink_status(root / "milogo")))
        found += " left:package-folder";
    if (fs::exists(fs::symlink_status(root / "System" / std::string(package::kPackageJournal))))
        found += " left:package-journal";
    const fs::path toolFolder = trial.toolFolder();
    if (toolFolder != root / "System" && fs::exists(toolFolder / "milogo.u"))
        found += " left:stray-package";
    const fs::path placed = root / "System" / "milogo.u";
    if (fs::exists(placed) && testing::readFile(placed) != compiled)
        found += " partial-package";
    return found;
}

// What a follow-up build that failed says about itself, to find the cause.
std::string outcomeText(const build::BuildOutcome& outcome) {
    std::ostringstream text;
    text << "result=" << static_cast<int>(outcome.result);
    if (outcome.ioFailure)
        text << ",io=" << outcome.ioFailure->file() << "/"
             << static_cast<int>(outcome.ioFailure->kind());
    text << ",recovery=" << static_cast<int>(outcome.recovery.kind);
    for (const std::string& file : outcome.recovery.files)
        text << ",file=" << file;
    // A tool the system would not start (under a shortage of processes or
    // memory, say) fails the build without a fault of the program's.
    if (outcome.startFailure)
        text << ",not-started=" << static_cast<int>(outcome.startFailure->why) << "/"
             << outcome.startFailure->program;
    text << ",started=" << outcome.toolStarted << ",ended=" << outcome.toolEnded;
    if (outcome.toolExitCode)
        text << ",exit=" << *outcome.toolExitCode;
    for (const std::string& line : outcome.toolErrors)
        text << ",tool=\"" << line << "\"";
    return text.str();
}

// Runs `work` in a process of its own, freezes it and kills it (with the tools
// it started) after `after`; returns whether the kill ended it, false when it
// had finished before. -1: a process could not be made.
int killedAfter(std::chrono::microseconds after, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("fork");
        return -1;
    }
    if (child == 0) {
        ::setpgid(0, 0);
        work();
        ::_exit(0);
    }
    ::setpgid(child, child);
    ::usleep(static_cast<useconds_t>(after.count()));
    // Frozen first, so that it starts nothing more while its tools are
    // found and ended; then killed, as a crash would end it. A stop is
    // delivered some time after it is sent: until the process is seen
    // stopped it may still start a tool, in a group of the tool's own,
    // which would outlive the trial and run into the next build.
    ::kill(-child, SIGSTOP);
    // A process caught starting a tool waits inside the kernel for the new
    // process, itself stopped, to start the tool: it never shows as
    // stopped, but it can start nothing else either, and the new process
    // is already its child. So the wait for the stop is bounded.
    int status = 0;
    bool seen = false;
    for (int wait = 0; wait < 1000 && !seen; ++wait) {
        const pid_t got = ::waitpid(child, &status, WUNTRACED | WNOHANG);
        if (got < 0 && errno != EINTR) {
            std::perror("waitpid");
            return -1;
        }
        seen = got == child;
        if (!seen)
            ::usleep(1000);
    }
    const bool ended = seen && !WIFSTOPPED(status);
    for (const pid_t tool : testing::childrenOf(child))
        ::kill(-tool, SIGKILL);
    ::kill(-child, SIGKILL);
    if (!ended)
        ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? 1 : 0;
}

// Until the killed run is wholly gone: a process it forked keeps a lock
// until it starts the tool or dies.
void waitUntilLetGo(const std::string& journal) {
    for (int wait = 0; wait < 500; ++wait) {
        if (!platform::LockedFile::heldElsewhere(journal))
            return;
        ::usleep(10 * 1000);
    }
}

struct Tally {
    int killed = 0;
    int finished = 0;
    int findings = 0;
};

// How long `work` takes here, to spread the kills over it.
std::chrono::microseconds timeOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

// A greeting of some seconds, as a conversion writes it.
std::string convertedGreeting() {
    std::string wav =
        testing::readFile(std::string(TAVRIN_TEST_DATA) + "/media/sox-mono-8-bit-22050.wav");
    while (wav.size() < (std::size_t{8} << 20))
        wav += wav;
    return wav;
}

} // namespace

int main(int argc, char** argv) {
    // The tools print what they compile; only the report is wanted.
    std::FILE* const report = ::fdopen(::dup(STDOUT_FILENO), "w");
    if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) {
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        ::close(quiet);
    }
    const int trials = argc > 1 ? std::atoi(argv[1]) : 1000;
    const unsigned seed =
        argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : std::random_device{}();
    std::mt19937 random(seed);
    const std::vector<Kind> table = kinds();

    // How long the whole sequence takes here in each layout, and the NAME.u
    // it makes, which a build killed late may have placed.
    std::chrono::microseconds takes[2];
    std::string compiled[2];
    for (const Layout layout : {Layout::Windows, Layout::Native}) {
        const TrialGame trial(layout, testing::stockConfiguration());
        takes[static_cast<int>(layout)] =
            timeOf([&] { testing::runWholeSequence(trial.base(), "milogo"); });
        compiled[static_cast<int>(layout)] = testing::readFile(trial.game.system() / "milogo.u");
    }

    Tally builds;
    int nextBuilt = 0;
    int failedNext = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const Kind& kind = table[static_cast<std::size_t>(trial) % table.size()];
        const Layout layout = (trial / table.size()) % 2 == 0 ? Layout::Windows : Layout::Native;
        const TrialGame game(layout, kind.configuration);
        const std::string base = game.base();
        const fs::path toolFolder = game.toolFolder();
        std::uniform_int_distribution<long> moment(0, takes[static_cast<int>(layout)].count() * 12 /
                                                          10);
        const auto killAfter = std::chrono::microseconds(moment(random));

        const int killed =
            killedAfter(killAfter, [&] { testing::runWholeSequence(base, "milogo"); });
        if (killed < 0)
            return 2;
        ++(killed == 1 ? builds.killed : builds.finished);

        // The wizard starts again, once the killed run is wholly gone.
        waitUntilLetGo((toolFolder / "tavrin.journal").string());
        waitUntilLetGo((game.game.system() / std::string(package::kPackageJournal)).string());
        build::recoverInstallation(game.installation());
        std::string found = problems(toolFolder, kind.configuration) +
                            packageProblems(game, compiled[static_cast<int>(layout)]);
        if (found.empty()) {
            const std::optional<std::string> before =
                fs::exists(toolFolder / "UnrealTournament.ini")
                    ? std::optional(testing::readFile(toolFolder / "UnrealTournament.ini"))
                    : kind.configuration;
            const std::string again = testing::prepareLogoPackage(base, "otro");
            build::GameTool tool(testing::installationIn(again).layout());
            const build::BuildOutcome next = testing::buildWith(tool, again, "otro");
            if (next.result == build::BuildOutcome::Result::Built)
                ++nextBuilt;
            found = problems(toolFolder, before);
            // A build that should compile and does not is a fault too, of the
            // program or of what the recovery left.
            if (kind.compiles && next.result != build::BuildOutcome::Result::Built) {
                ++failedNext;
                found += " next-build-failed:" + outcomeText(next);
            }
        }
        if (!found.empty()) {
            ++builds.findings;
            std::fprintf(report, "finding: trial %d, %s, %s, killed after %lld us:%s\n", trial,
                         kind.label, labelOf(layout), static_cast<long long>(killAfter.count()),
                         found.c_str());
        }
    }

    // The converted greeting, written whole or not at all.
    const std::string greeting = convertedGreeting();
    Tally conversions;
    const int conversionTrials = trials / 4;
    std::chrono::microseconds writeTakes{0};
    {
        testing::TempDir folder;
        const std::string target = (folder.path() / "saludo.wav").string();
        writeTakes = timeOf([&] { platform::writeNewFile(target, greeting); });
    }
    for (int trial = 0; trial < conversionTrials; ++trial) {
        testing::TempDir folder;
        const std::string target = (folder.path() / "saludo.wav").string();
        std::uniform_int_distribution<long> moment(0, writeTakes.count() * 12 / 10);
        const auto killAfter = std::chrono::microseconds(moment(random));
        const int killed =
            killedAfter(killAfter, [&] { platform::writeNewFile(target, greeting); });
        if (killed < 0)
            return 2;
        ++(killed == 1 ? conversions.killed : conversions.finished);
        std::string found;
        if (fs::exists(target) && testing::readFile(target) != greeting)
            found += " half-written";
        // The next run: the same conversion again, where the first left none.
        if (!fs::exists(target)) {
            try {
                platform::removeLeftoverTemporary(target);
                platform::writeNewFile(target, greeting);
            } catch (const platform::IoFailure&) {
                found += " next-write-failed";
            }
            if (!fs::exists(target) || testing::readFile(target) != greeting)
                found += " next-not-whole";
        }
        if (testing::entries(folder.path()) != std::set<std::string>{"saludo.wav"})
            found += " left:temporary";
        if (!found.empty()) {
            ++conversions.findings;
            std::fprintf(report, "finding: conversion trial %d, killed after %lld us:%s\n", trial,
                         static_cast<long long>(killAfter.count()), found.c_str());
        }
    }

    std::fprintf(report, "seed %u, a whole run takes %lld us (windows), %lld us (native)\n", seed,
                 static_cast<long long>(takes[0].count()),
                 static_cast<long long>(takes[1].count()));
    std::fprintf(report,
                 "build trials %d, killed %d, finished before the kill %d, next builds compiled "
                 "%d, next builds failed %d, findings %d\n",
                 trials, builds.killed, builds.finished, nextBuilt, failedNext, builds.findings);
    std::fprintf(report,
                 "conversion trials %d (a write takes %lld us), killed %d, finished before the "
                 "kill %d, findings %d\n",
                 conversionTrials, static_cast<long long>(writeTakes.count()), conversions.killed,
                 conversions.finished, conversions.findings);
    std::fclose(report);
    return builds.findings + conversions.findings == 0 ? 0 : 1;
}
