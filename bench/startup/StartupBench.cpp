// Start-up of the wizard to its first painted main window, against a bare Qt
// window of the same size, both as whole processes, run alternately.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double seconds = 0;
    double peakMiB = 0;
};

Run runToFirstPaint(const char* program) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(),
            static_cast<double>(usage.ru_maxrss) / 1024.0};
}

void BM_StartupAgainstBareWindow(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<double> wizard, bare;
    double wizardPeak = 0, barePeak = 0;
    for (auto _ : state) {
        const Run w = runToFirstPaint(TAVRIN_PROBE);
        const Run b = runToFirstPaint(BARE_PROBE);
        wizard.push_back(w.seconds);
        bare.push_back(b.seconds);
        wizardPeak = std::max(wizardPeak, w.peakMiB);
        barePeak = std::max(barePeak, b.peakMiB);
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    const double wizardMedian = median(wizard), bareMedian = median(bare);
    state.counters["tavrin_ms"] = wizardMedian * 1000;
    state.counters["bare_ms"] = bareMedian * 1000;
    state.counters["ratio(goal<=1.25)"] = wizardMedian / bareMedian;
    state.counters["tavrin_peak_MiB"] = wizardPeak;
    state.counters["bare_peak_MiB"] = barePeak;
    state.counters["extra_MiB(goal<=8)"] = wizardPeak - barePeak;
}

BENCHMARK(BM_StartupAgainstBareWindow)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
