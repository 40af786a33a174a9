// The build's wait for the game tool: the processor time it takes while the
// bar holds at 90, and how soon it returns once the tool has ended. Both in
// the core's own waits in slices, as the command line waits; the window's
// event-driven wait is measured in QuietBench.cpp.
#include "bench/SleepingTool.h"
#include "build/ToolRuns.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using tavrin::testing::clearVariable;
using tavrin::testing::setVariable;
using tavrin::testing::TempDir;

using tavrin::bench::SleepingTool;

double processorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// About 10 s of waiting on a tool that does not end sooner, with the bar's
// clock a step later at each look, so that it reaches 90 within the first
// 1.5 s and holds there for the rest. The goal is under 2 % of one core.
void BM_WaitHoldingAtNinety(benchmark::State& state) {
    TempDir folder;
    const std::string compiled = (folder.path() / "milogo.u").string();
    int lastPosition = 0;
    for (auto _ : state) {
        SleepingTool tool("10");
        const auto start = Clock::now();
        tavrin::build::WaitHooks hooks{[&](int position) {
                                           if (position <= 90)
                                               lastPosition = position;
                                       },
                                       [] {}, [look = start]() mutable { return look += 300ms; }};
        const double processorBefore = processorSeconds();
        tavrin::build::runMake(tool, compiled, hooks);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_percent_of_one_core"] =
            100.0 * (processorSeconds() - processorBefore) / wall;
        state.counters["wall_s"] = wall;
    }
    state.counters["bar_held_at"] = lastPosition;
}
BENCHMARK(BM_WaitHoldingAtNinety)->Iterations(1)->Unit(benchmark::kSecond);

// From the moment the tool ends to runMake's return, with the real game tool
// launch on a tool that ends 200 ms after its start. The goal is a median
// under 20 ms.
void BM_ResultAfterTheToolEnds(benchmark::State& state) {
    TempDir game;
    fs::create_directories(game.path() / "System");
    fs::create_symlink(TOOL_END_PROBE, game.path() / "System" / "ucc.exe");
    const fs::path system = game.path() / "System";
    const std::string compiled = (system / "milogo.u").string();
    setVariable("UCC_STANDIN_DELAY_AFTER_MS", "200");
    std::vector<double> latencies;
    for (auto _ : state) {
        fs::remove(system / "ended.txt");
        tavrin::build::GameTool tool(
            tavrin::testing::installationIn(game.path().string()).layout());
        tavrin::build::runMake(tool, compiled, {});
        const auto returned = Clock::now().time_since_epoch();
        long long ended = 0;
        std::ifstream(system / "ended.txt") >> ended;
        const auto latency = returned - std::chrono::nanoseconds(ended);
        latencies.push_back(std::chrono::duration<double, std::milli>(latency).count());
    }
    clearVariable("UCC_STANDIN_DELAY_AFTER_MS");
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_ms"] = latencies[latencies.size() / 2];
    state.counters["max_ms"] = latencies.back();
}
BENCHMARK(BM_ResultAfterTheToolEnds)->Iterations(25)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
