// What the wizard costs while nothing moves: the processor and the wake-ups
// of all its threads while the build waits on a tool that compiles and has
// not written NAME.u yet (held before it writes the package, as a long
// compile holds it), with the bar creeping and with the bar held at 90; and
// while a step waits for the user. The creeping bar's wait is measured both
// ways: as the wizard waits, and as it waited before (it looked at the tool
// every 15 ms), for comparison.
//
// Wake-ups are the voluntary context switches of every thread of the
// process (/proc/self/task/*/status): each time one sleeps and something
// wakes it. Processor time is the whole process's (getrusage). The tool is
// another process, and counts in neither.
#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "build/ToolRuns.h"
#include "platform/Cursor.h"
#include "platform/Waiting.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolGate.h"
#include "tests/support/WholeBuild.h"
#include "windows/Unit2.h"
#include "wizard/ToolWait.h"
#include "wizard/Unit1.h"
#include "wizard/WizardState.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// One thread's voluntary context switches so far, from its status file.
long wakeUpsOf(const std::filesystem::path& status) {
    std::ifstream in(status);
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view kField = "voluntary_ctxt_switches:";
        if (line.starts_with(kField))
            return std::stol(line.substr(kField.size()));
    }
    return 0;
}

// The processor time of the whole process, the wake-ups of all its threads
// and of the main one so far; taken on the main thread.
struct Usage {
    double processorSeconds = 0;
    long wakeUps = 0;
    long mainWakeUps = 0;
    long threads = 0;
    Clock::time_point at;

    static Usage now() {
        Usage usage;
        rusage process{};
        ::getrusage(RUSAGE_SELF, &process);
        usage.processorSeconds =
            static_cast<double>(process.ru_utime.tv_sec + process.ru_stime.tv_sec) +
            static_cast<double>(process.ru_utime.tv_usec + process.ru_stime.tv_usec) / 1e6;
        rusage thread{};
        ::getrusage(RUSAGE_THREAD, &thread);
        usage.mainWakeUps = thread.ru_nvcsw;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            usage.wakeUps += wakeUpsOf(task.path() / "status");
            ++usage.threads;
        }
        usage.at = Clock::now();
        return usage;
    }
};

// The measurement's own wake-ups: the timer that ends it.
void report(benchmark::State& state, const Usage& from, const Usage& to, long ownWakeUps) {
    const double seconds = std::chrono::duration<double>(to.at - from.at).count();
    state.counters["cpu_percent_of_one_core"] =
        100.0 * (to.processorSeconds - from.processorSeconds) / seconds;
    state.counters["wakeups_per_s"] =
        static_cast<double>(to.wakeUps - from.wakeUps - ownWakeUps) / seconds;
    state.counters["main_thread_wakeups_per_s"] =
        static_cast<double>(to.mainWakeUps - from.mainWakeUps - ownWakeUps) / seconds;
    state.counters["threads"] = static_cast<double>(to.threads);
    state.counters["measured_s"] = seconds;
}

enum class Phase { Creeping, Holding };
enum class Wait { AsTheWizard, SlicesAsBefore };

// A whole build of the stand-in tool in a game folder of its own, the tool
// held before it writes the package; the bar and the wait as the wizard has
// them. Measured for `measured` from the bar's first step (creeping, on the
// real clock) or from its holding at 90 (reached at once: each look at the
// bar's clock is a step later); then the tool is let go.
void waitBeforeThePackage(benchmark::State& state, Phase phase, Wait wait,
                          std::chrono::milliseconds measured) {
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.show();
    if (!QTest::qWaitForWindowExposed(&bar)) {
        state.SkipWithError("the bar's window was never shown");
        return;
    }
    for (auto _ : state) {
        const tavrin::testing::GameFolder game(
            {.tool = tavrin::testing::ToolPlacement::Link,
             .configuration = tavrin::testing::stockConfiguration()});
        const std::string name = "milogo";
        tavrin::testing::prepareLogoPackage(game.rootString(), name);
        const tavrin::testing::TempDir gates;
        tavrin::testing::ToolGate gate(gates.path(), "UCC_STANDIN_GATE_BEFORE");

        std::optional<Usage> from;
        std::optional<Usage> to;
        tavrin::build::WaitHooks hooks;
        hooks.setProgress = [&](int position) {
            bar.setValue(position);
            bar.repaint();
            const int start = phase == Phase::Creeping ? 1 : 90;
            if (position == start && !from) {
                from = Usage::now();
                QTimer::singleShot(measured, [&] {
                    to = Usage::now();
                    gate.open();
                });
            }
        };
        auto look = Clock::now();
        if (phase == Phase::Holding)
            hooks.now = [&look] { return look += 300ms; };
        if (wait == Wait::AsTheWizard) {
            hooks.waitForEvents = tavrin::waitForToolOrEvents;
        } else {
            hooks.waitForEvents = [](const std::vector<std::intptr_t>& signals,
                                     std::optional<std::chrono::milliseconds> timeout) {
                tavrin::platform::waitForSignals({signals.front()},
                                                 std::min(timeout.value_or(15ms), 15ms));
                QCoreApplication::processEvents();
            };
        }
        const tavrin::game::Installation installation =
            tavrin::testing::installationIn(game.rootString());
        tavrin::build::GameTool tool(installation.layout());
        tavrin::platform::Cursor cursor(game.system().string());
        const tavrin::build::BuildOutcome outcome =
            tavrin::build::runBuild({installation, name, true, 128,
                                     tavrin::testing::preparedMedia(game.rootString(), name)},
                                    cursor, tool, hooks);
        if (outcome.result != tavrin::build::BuildOutcome::Result::Built || !from || !to) {
            state.SkipWithError("the build did not wait for the held tool and end");
            return;
        }
        report(state, *from, *to, 1);
    }
}

void BM_WaitBeforeThePackage_HoldingAtNinety(benchmark::State& state) {
    waitBeforeThePackage(state, Phase::Holding, Wait::AsTheWizard, 6s);
}
BENCHMARK(BM_WaitBeforeThePackage_HoldingAtNinety)->Iterations(1)->Unit(benchmark::kSecond);

// The bar's steps, every 300 ms, are what wakes it here.
void BM_WaitBeforeThePackage_BarCreeping(benchmark::State& state) {
    waitBeforeThePackage(state, Phase::Creeping, Wait::AsTheWizard, 6s);
}
BENCHMARK(BM_WaitBeforeThePackage_BarCreeping)->Iterations(1)->Unit(benchmark::kSecond);

void BM_WaitBeforeThePackage_BarCreeping_SlicesAsBefore(benchmark::State& state) {
    waitBeforeThePackage(state, Phase::Creeping, Wait::SlicesAsBefore, 6s);
}
BENCHMARK(BM_WaitBeforeThePackage_BarCreeping_SlicesAsBefore)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// The main window at step 1 with nobody touching it, for 4 s after it has
// settled; the end of the measurement is one wake-up of its own. Goal: 0
// wake-ups a second.
void idleAtStepOne(benchmark::State& state, bool hiddenAbout) {
    tavrin::testing::TempDir game;
    tavrin::WizardState wizardState(tavrin::testing::installationIn(game.path().string()));
    for (auto _ : state) {
        tavrin::TForm1 form(wizardState);
        std::unique_ptr<tavrin::TForm2> about;
        if (hiddenAbout)
            about = std::make_unique<tavrin::TForm2>();
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) {
            state.SkipWithError("the main window was never shown");
            return;
        }
        QTest::qWait(500);
        QEventLoop idle;
        const Usage from = Usage::now();
        QTimer::singleShot(4000, &idle, &QEventLoop::quit);
        idle.exec();
        report(state, from, Usage::now(), 1);
    }
}

void BM_IdleAtStepOne(benchmark::State& state) {
    idleAtStepOne(state, false);
}
BENCHMARK(BM_IdleAtStepOne)->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleAtStepOne_HiddenAboutAsBefore(benchmark::State& state) {
    idleAtStepOne(state, true);
}
BENCHMARK(BM_IdleAtStepOne_HiddenAboutAsBefore)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char* argv[]) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
