// The waits that sleep until something happens: a name appearing in a
// folder, a request to stop. None of these tests sleeps for a time of its
// own: each wait has no limit, or none at all (a look), so that a signal that
// never goes off hangs the test instead of passing by luck.
#include "platform/Console.h"
#include "platform/Waiting.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

#ifndef _WIN32
#include <csignal>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavrin::platform::FolderWatch;
using tavrin::platform::waitForSignals;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

class FolderWatching : public ::testing::Test {
protected:
    // Whether the watch has gone off, looked at without waiting.
    bool wentOff(const FolderWatch& watch) { return waitForSignals({*watch.signal()}, 0ms); }

    TempDir dir_;
};

// What the build's wait sleeps on while the tool compiles: the package
// written by another thread ends it, with no limit on the wait.
TEST_F(FolderWatching, ANewFileEndsAWaitWithoutATimeout) {
    FolderWatch watch(dir_.str());
    ASSERT_TRUE(watch.signal().has_value());
    std::thread tool([this] { writeFile(dir_ / "milogo.u", "package"); });

    EXPECT_TRUE(waitForSignals({*watch.signal()}, std::nullopt));

    tool.join();
    EXPECT_TRUE(fs::exists(dir_ / "milogo.u"));
}

// A tool writes its package under another name and renames it at the end.
TEST_F(FolderWatching, AFileMovedInSetsItOff) {
    writeFile(dir_.path().parent_path() / (dir_.path().filename().string() + "-aparte"), "x");
    FolderWatch watch(dir_.str());

    fs::rename(dir_.path().parent_path() / (dir_.path().filename().string() + "-aparte"),
               dir_ / "milogo.u");

    EXPECT_TRUE(waitForSignals({*watch.signal()}, std::nullopt));
}

// The tool's log grows all through a compile: writing into a file already
// there is no new name, and never wakes the wait.
TEST_F(FolderWatching, WritingIntoAFileAlreadyThereDoesNotSetItOff) {
    writeFile(dir_ / "ucc.log", "Log: una\n");
    FolderWatch watch(dir_.str());

    writeFile(dir_ / "ucc.log", "Log: una\nLog: dos\n");

    EXPECT_FALSE(wentOff(watch));
}

// After a rearm only what comes next sets it off, and what comes next does,
// however soon.
TEST_F(FolderWatching, RearmedItGoesOffOnlyForWhatComesNext) {
    FolderWatch watch(dir_.str());
    writeFile(dir_ / "ucc.log", "");
    ASSERT_TRUE(waitForSignals({*watch.signal()}, std::nullopt));

    watch.rearm();
    EXPECT_FALSE(wentOff(watch));

    writeFile(dir_ / "milogo.u", "package");
    EXPECT_TRUE(waitForSignals({*watch.signal()}, std::nullopt));
}

// A folder that is not there cannot be watched: the caller is told, and looks
// on its own.
TEST_F(FolderWatching, AMissingFolderOffersNothingToWaitOn) {
    const FolderWatch watch((dir_ / "System").string());
    EXPECT_FALSE(watch.signal().has_value());
}

#ifndef _WIN32
// A Ctrl+C wakes the command line's wait even when the signal is handled on
// another thread than the one asleep, which a signal alone never wakes. Run
// in a child process, whose signals the test does not share; the child's
// exit status says what it saw (an alarm ends it if the wait never does).
TEST(StopRequestSignal, WakesAWaitOnAnotherThread) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::alarm(30);
        tavrin::platform::watchStopRequests();
        const std::optional<std::intptr_t> stop = tavrin::platform::stopRequestSignal();
        if (!stop)
            ::_exit(10);
        // Only the other thread takes the signal: this one blocks it.
        sigset_t interrupt;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        ::pthread_sigmask(SIG_BLOCK, &interrupt, nullptr);
        std::thread other([interrupt] {
            ::pthread_sigmask(SIG_UNBLOCK, &interrupt, nullptr);
            ::kill(::getpid(), SIGINT);
        });
        const bool woken = waitForSignals({*stop}, std::nullopt);
        other.join();
        ::_exit(woken && tavrin::platform::stopRequested() ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

} // namespace
