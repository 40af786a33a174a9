// How long a stop (Ctrl+C on the command line) waits while the server's two
// lines go into a 50 MB configuration: the longest stretch of the edit with
// no look at the stop, from the start to the first look, between two looks,
// and from the last look to the end (the finished edit is never undone).
// Goal: under 1 s on a 2-core machine, so that Ctrl+C puts the file back
// within a second.
#include "build/ServerLines.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/WholeBuild.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// About 50 MB of sections and lines, CR LF ended, with the server's section
// near the start, as a server's configuration grown by years of mods.
const std::string& largeServerConfiguration() {
    static const std::string text = [] {
        std::string made = "[URL]\r\nPort=7777\r\n[Engine.GameEngine]\r\n"
                           "ServerPackages=BotPack\r\nServerActors=IpDrv.UdpBeacon\r\n\r\n";
        const std::string value(60, 'x');
        for (int section = 0; made.size() < (std::size_t{50} << 20); ++section)
            made += "[Mod" + std::to_string(section) + "]\r\nKey=" + value + "\r\n";
        return made;
    }();
    return text;
}

void BM_LongestWaitOfAStopDuringTheEdit(benchmark::State& state) {
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const tavrin::testing::GameFolder game;
        game.writeConfiguration(largeServerConfiguration(), "Server.ini");
        const fs::path live = game.system() / "Server.ini";
        std::vector<Clock::time_point> looks;
        state.ResumeTiming();

        looks.push_back(Clock::now());
        const tavrin::build::ServerLinesOutcome outcome = tavrin::build::addServerLines(
            {tavrin::testing::installationIn(game.rootString()), live.string(), "milogo", {}},
            tavrin::build::datedBackupName, [&looks] {
                looks.push_back(Clock::now());
                return false;
            });
        looks.push_back(Clock::now());

        state.PauseTiming();
        if (outcome.result != tavrin::build::ServerLinesOutcome::Result::Added)
            state.SkipWithError("the edit did not add the lines");
        for (std::size_t at = 1; at < looks.size(); ++at)
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(looks[at] - looks[at - 1]).count());
        state.ResumeTiming();
    }
    state.counters["longest_wait_ms"] = longest;
}
BENCHMARK(BM_LongestWaitOfAStopDuringTheEdit)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
