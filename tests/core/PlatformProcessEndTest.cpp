// How a started program ends: by itself, with its exit code, or ended by the
// wizard together with everything it started.

#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/Wait.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <sys/types.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavrin::platform::Process;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::waitUntil;
using tavrin::testing::writeFile;

struct ExitCase {
    const char* name;
    const char* posixScript;   // the body of a shell script
    const char* windowsScript; // the body of a command script; nullptr: no such case there
    std::optional<int> exitCode;
};

// The row's label, as the test listing shows it.
void PrintTo(const ExitCase& row, std::ostream* out) {
    *out << row.name;
}

class ExitCode : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCode, IsKnownOnceTheProgramHasEnded) {
    TempDir dir;
#ifdef _WIN32
    if (GetParam().windowsScript == nullptr)
        GTEST_SKIP() << "no such end on Windows";
    writeFile(dir / "tool.cmd", GetParam().windowsScript);
    const std::string tool = dir.str() + "\\tool.cmd";
#else
    writeFile(dir / "tool.sh", std::string("#!/bin/sh\n") + GetParam().posixScript + "\n");
    fs::permissions(dir / "tool.sh", fs::perms::owner_all);
    const std::string tool = dir.str() + "/tool.sh";
#endif
    Process process;
    ASSERT_TRUE(process.start(tool, {}, dir.str()));
    ASSERT_TRUE(process.waitForEnd(30s));
    EXPECT_EQ(process.exitCode(), GetParam().exitCode);
    // Ending what has already ended changes nothing.
    process.terminate();
    EXPECT_TRUE(process.hasEnded());
    EXPECT_EQ(process.exitCode(), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(Ends, ExitCode,
                         ::testing::Values(ExitCase{"Success", "exit 0", "@exit 0\r\n", 0},
                                           ExitCase{"Failure", "exit 3", "@exit 3\r\n", 3},
                                           ExitCase{"KilledBySignal", "kill -9 $$", nullptr,
                                                    std::nullopt}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ProcessEnd, NothingStartedHasNoExitCodeAndNothingToEnd) {
    Process never;
    EXPECT_EQ(never.exitCode(), std::nullopt);
    never.terminate();
    EXPECT_TRUE(never.hasEnded());

    TempDir dir;
    Process missing;
    EXPECT_FALSE(missing.start(dir.str() + "\\missing.exe", {}, dir.str()));
    EXPECT_EQ(missing.exitCode(), std::nullopt);
    missing.terminate();
    EXPECT_TRUE(missing.hasEnded());
}

// The stand-in tool held before it writes its configuration: ended then, it
// never writes it.
TEST(ProcessEnd, TerminateEndsARunningTool) {
    TempDir dir;
    tavrin::testing::setVariable("UCC_STANDIN_DELAY_BEFORE_MS", "60000");
    Process tool;
    const bool started = tool.start(UCC_STANDIN, {}, dir.str());
    tavrin::testing::clearVariable("UCC_STANDIN_DELAY_BEFORE_MS");
    ASSERT_TRUE(started);
    EXPECT_FALSE(tool.waitForEnd(100ms));
    EXPECT_EQ(tool.exitCode(), std::nullopt);

    const auto before = std::chrono::steady_clock::now();
    tool.terminate();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    EXPECT_TRUE(tool.hasEnded());
    EXPECT_TRUE(tool.waitForEnd(0ms));
    EXPECT_EQ(tool.exitCode(), std::nullopt);
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(fs::exists(dir / "UnrealTournament.ini"));
}

#ifndef _WIN32
// Gone, or only waiting to be reaped by whoever adopted it: a zombie runs no
// more.
bool isGone(pid_t pid) {
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

pid_t pidIn(const fs::path& file) {
    return static_cast<pid_t>(std::stol(readFile(file)));
}

TEST(ProcessEnd, TerminateAlsoEndsWhatTheProgramStarted) {
    TempDir dir;
    // The shell starts a program of its own in the background, says both ids
    // (the file appears whole, by a rename) and waits.
    const std::string script = "sleep 30 & echo $! > grandchild.tmp; mv grandchild.tmp grandchild;"
                               " echo $$ > child.tmp; mv child.tmp child; wait";
    Process shell;
    ASSERT_TRUE(shell.start("/bin/sh", {"-c", script}, dir.str()));
    ASSERT_TRUE(waitUntil([&] { return fs::exists(dir / "child"); }, 30s));
    const pid_t child = pidIn(dir / "child");
    const pid_t grandchild = pidIn(dir / "grandchild");
    ASSERT_FALSE(isGone(grandchild));

    shell.terminate();
    EXPECT_TRUE(shell.hasEnded());
    EXPECT_EQ(shell.exitCode(), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return isGone(child); }, 10s)) << child;
    EXPECT_TRUE(waitUntil([&] { return isGone(grandchild); }, 10s)) << grandchild;
}
#endif

} // namespace
