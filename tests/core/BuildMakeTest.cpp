#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "build/ToolRuns.h"
#include "platform/Cursor.h"
#include "platform/Waiting.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolGate.h"
#include "tests/support/WholeBuild.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavrin::build::runMake;
using tavrin::build::WaitHooks;
using tavrin::testing::FakeClock;
using tavrin::testing::FakeTool;
using tavrin::testing::TempDir;

using ms = std::chrono::milliseconds;

// runMake in a System folder on a fake clock, recording the bar and when each
// position was set, and when the window was let paint.
class BuildMake : public ::testing::Test {
protected:
    bool run(const std::string& name = "milogo") {
        WaitHooks hooks{[this](int position) {
                            positions_.push_back(position);
                            setAt_.push_back(clock_.sinceStart());
                        },
                        [this] {
                            keptAliveAt_.push_back(clock_.sinceStart());
                            if (paintingTakes_)
                                clock_.advance(paintingTakes_(keptAliveAt_.size()));
                        },
                        clock_.function(),
                        [this] { return stopAt_ && clock_.sinceStart() >= *stopAt_; }};
        return runMake(tool_, (dir_ / (name + ".u")).string(), hooks).built;
    }

    void writesPackageAfter(ms after, const std::string& file = "milogo.u") {
        tool_.writeAfter = after;
        tool_.writePath = dir_ / file;
        tool_.writeBytes = "package";
    }

    std::vector<int> positionsUpTo(int last) {
        std::vector<int> positions;
        for (int i = 0; i <= last; ++i)
            positions.push_back(i);
        return positions;
    }

    TempDir dir_;
    FakeClock clock_;
    FakeTool tool_{&clock_};
    // How long the window takes to paint, by call (counted from 1).
    std::function<ms(std::size_t)> paintingTakes_;
    std::vector<int> positions_;
    std::vector<ms> setAt_;
    std::vector<ms> keptAliveAt_;
    // When the user asks to stop the tool; never when empty.
    std::optional<ms> stopAt_;
};

TEST_F(BuildMake, RunsMakeAll) {
    tool_.endAfter = 10ms;
    run();
    EXPECT_EQ(tool_.starts, (std::vector<std::vector<std::string>>{{"make", "all"}}));
}

// The tool may still be writing the package: only its end says it is done.
// Meanwhile the bar goes to 90 and holds.
TEST_F(BuildMake, APackageThatAppearsWhileTheToolRunsWaitsForItsEnd) {
    writesPackageAfter(1000ms);
    tool_.endAfter = 20s;

    EXPECT_TRUE(run());

    EXPECT_TRUE(tool_.hasEnded());
    EXPECT_EQ(clock_.sinceStart(), 20s);
    std::vector<int> expected = positionsUpTo(3);
    expected.push_back(90);
    expected.push_back(100);
    EXPECT_EQ(positions_, expected);
    EXPECT_LE(setAt_[4], 1000ms + 16ms);
}

TEST_F(BuildMake, FindsThePackageWhateverTheCaseOfItsName) {
    writesPackageAfter(500ms, "MiLogo.U");
    tool_.endAfter = 1s;
    EXPECT_TRUE(run("milogo"));
}

TEST_F(BuildMake, AnEmptyPackageIsNoSuccess) {
    writesPackageAfter(500ms);
    tool_.writeBytes.clear();
    tool_.endAfter = 1s;
    EXPECT_FALSE(run());
}

// A hung tool: nothing stops it but the user, and then it is no success even
// with a package there.
TEST_F(BuildMake, AToolTheUserStopsIsEndedAndNoSuccess) {
    writesPackageAfter(500ms);
    stopAt_ = 60s;

    EXPECT_FALSE(run());

    EXPECT_EQ(tool_.stops, 1);
    EXPECT_TRUE(tool_.hasEnded());
    EXPECT_GE(clock_.sinceStart(), 60s);
    EXPECT_LE(clock_.sinceStart(), 60s + 16ms);
    EXPECT_EQ(positions_.back(), 100);
}

TEST_F(BuildMake, SucceedsWhenTheToolWritesThePackageAndEnds) {
    writesPackageAfter(5s);
    tool_.endAfter = 5s;
    EXPECT_TRUE(run());
}

// The end of the tool cuts the current wait short: the result comes at once,
// not at the next step of the bar.
TEST_F(BuildMake, FailsAsSoonAsTheToolEndsWithoutThePackage) {
    tool_.endAfter = 2000ms + 7ms;

    EXPECT_FALSE(run());

    EXPECT_EQ(clock_.sinceStart(), 2007ms);
    EXPECT_EQ(positions_.back(), 100);
    EXPECT_FALSE(fs::exists(dir_ / "milogo.u"));
}

TEST_F(BuildMake, FailsAtOnceWhenTheToolCannotStart) {
    tool_.refuseStart = true;

    EXPECT_FALSE(run());

    EXPECT_EQ(positions_, (std::vector<int>{0, 100}));
    EXPECT_EQ(clock_.sinceStart(), 0ms);
    EXPECT_EQ(tool_.starts.size(), 1u);
}

TEST_F(BuildMake, ADifferentPackageIsNoSuccess) {
    writesPackageAfter(100ms, "otro.u");
    tool_.endAfter = 1s;
    EXPECT_FALSE(run());
}

// The bar creeps by one every 300 ms, holds at 90, and jumps to 100 at the
// end. A tool that offers nothing to sleep on, as this one, is looked at
// every 15 ms meanwhile, and the window let paint as often.
TEST_F(BuildMake, CreepsTheBarAndHoldsItAtNinety) {
    tool_.endAfter = 40s;

    run();

    std::vector<int> expected = positionsUpTo(90);
    expected.push_back(100);
    ASSERT_EQ(positions_, expected);
    for (int i = 1; i <= 90; ++i) {
        EXPECT_GE(setAt_[i] - setAt_[i - 1], 300ms) << "position " << i;
        EXPECT_LE(setAt_[i] - setAt_[i - 1], 301ms) << "position " << i;
    }
    EXPECT_EQ(setAt_.back(), 40s);
    ASSERT_FALSE(keptAliveAt_.empty());
    EXPECT_LE(keptAliveAt_.front(), 15ms);
    for (std::size_t i = 1; i < keptAliveAt_.size(); ++i)
        ASSERT_LE(keptAliveAt_[i] - keptAliveAt_[i - 1], 15ms) << "call " << i;
    // Holding means waiting, not looping: about one wait per slice.
    EXPECT_LE(tool_.waits, 2 * 40000 / 15);
}

// Time the window spends painting counts as waiting time: a bar that only
// counted its sleeps would crawl here.
TEST_F(BuildMake, CountsTheTimeSpentPainting) {
    paintingTakes_ = [](std::size_t) { return 1000ms; };
    tool_.endAfter = 200s;

    run();

    ASSERT_EQ(positions_.size(), 92u);
    EXPECT_EQ(positions_[90], 90);
    // One step per painting, since each one outlasts a step.
    EXPECT_LE(setAt_[90], 95s);
}

// After a long pause the bar moves on by one, not by what it missed: it never
// moves by more than one at a time nor sooner than 300 ms after its last step.
TEST_F(BuildMake, NeverJumpsAfterALongPause) {
    paintingTakes_ = [](std::size_t call) { return call % 50 == 0 ? 2000ms : 0ms; };
    tool_.endAfter = 100s;

    run();

    ASSERT_EQ(positions_.size(), 92u);
    for (int i = 1; i <= 90; ++i) {
        EXPECT_EQ(positions_[i], i);
        EXPECT_GE(setAt_[i] - setAt_[i - 1], 300ms) << "position " << i;
    }
}

// Whole builds with the stand-in tool, whose waits sleep on what the system
// signals: the tool's end and, while the bar creeps, a name appearing in the
// package's folder. The window's wait is stood in for by one that sleeps on
// those signals alone and never for the bar's next step, on a clock that
// stands still: only the signals can move the build on, and a wait that
// takes its whole patience (30 s) is counted as a fault.
class BuildMakeSleeping : public ::testing::Test {
protected:
    using Signals = std::vector<std::intptr_t>;

    BuildMakeSleeping() { tavrin::testing::prepareLogoPackage(game_.rootString(), kName); }

    tavrin::build::BuildOutcome build(const std::function<void(int)>& atPosition) {
        WaitHooks hooks;
        hooks.setProgress = [&](int position) {
            positions_.push_back(position);
            atPosition(position);
        };
        hooks.now = [this] {
            if (stepEveryLook_)
                clock_.advance(300ms);
            return clock_.now();
        };
        hooks.waitForEvents = [this](const Signals& signals, std::optional<ms> timeout) {
            waits_.push_back({positions_.back(), signals.size(), timeout});
            if (timeout && stepEveryLook_)
                tavrin::platform::waitForSignals(signals, timeout);
            else if (!tavrin::platform::waitForSignals(signals, std::chrono::seconds(30)))
                ++timedOut_;
        };
        const tavrin::game::Installation game = tavrin::testing::installationIn(game_.rootString());
        tavrin::build::GameTool tool(game.layout());
        tavrin::platform::Cursor cursor(game_.system().string());
        return tavrin::build::runBuild(
            {game, kName, true, 128, tavrin::testing::preparedMedia(game_.rootString(), kName)},
            cursor, tool, hooks);
    }

    struct Wait {
        int position; // the bar's when the wait began
        std::size_t signals;
        std::optional<ms> timeout;
    };

    static constexpr const char* kName = "milogo";
    tavrin::testing::GameFolder game_{{.tool = tavrin::testing::ToolPlacement::Link,
                                       .configuration = tavrin::testing::stockConfiguration()}};
    TempDir gates_;
    FakeClock clock_;
    // Each look at the clock is a step of the bar later, and the waits keep
    // to the time they are given while the bar creeps.
    bool stepEveryLook_ = false;
    std::vector<int> positions_;
    std::vector<Wait> waits_;
    int timedOut_ = 0;
};

// The tool writes the package, then holds until the bar is at 90: the
// package's appearing ends the wait at once, however far the bar's next step.
TEST_F(BuildMakeSleeping, APackageThatAppearsEndsTheWaitAtOnce) {
    tavrin::testing::ToolGate gate(gates_.path(), "UCC_STANDIN_GATE_AFTER");

    const auto outcome = build([&](int position) {
        if (position == 90)
            gate.open();
    });

    EXPECT_EQ(outcome.result, tavrin::build::BuildOutcome::Result::Built);
    EXPECT_EQ(timedOut_, 0);
    EXPECT_EQ(positions_, (std::vector<int>{0, 90, 100}));
}

// Once the bar holds, only the tool's end wakes the wait: it is given the
// tool's end alone and no time limit. The tool is held before it writes the
// package, as while it compiles, until the wait has begun holding.
TEST_F(BuildMakeSleeping, HoldingAtNinetyOnlyTheToolsEndWakesIt) {
    tavrin::testing::ToolGate gate(gates_.path(), "UCC_STANDIN_GATE_BEFORE");
    // The bar reaches 90 before the tool is let go.
    stepEveryLook_ = true;

    const auto outcome = build([&](int position) {
        if (position == 90)
            gate.open();
    });

    EXPECT_EQ(outcome.result, tavrin::build::BuildOutcome::Result::Built);
    EXPECT_EQ(timedOut_, 0);
    ASSERT_EQ(positions_.size(), 92u);
    std::size_t holding = 0;
    for (const Wait& wait : waits_) {
        if (wait.position < 90)
            continue;
        ++holding;
        EXPECT_EQ(wait.signals, 1u);
        EXPECT_FALSE(wait.timeout.has_value()) << wait.timeout->count() << " ms";
    }
    EXPECT_GE(holding, 1u);
}

} // namespace
