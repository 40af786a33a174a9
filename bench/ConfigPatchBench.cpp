// The configuration patch against a plain copy of the same file with the same
// chunk size, on a large configuration of ordinary lines; and what the patch
// holds in memory on one huge line.
#include "build/ConfigPatch.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kChunk = std::size_t{1} << 16;

// A folder for the generated files, gone when the program ends.
const tavrin::testing::TempDir& scratch() {
    static const tavrin::testing::TempDir folder;
    return folder;
}

// Appends `size` bytes made of `pattern` repeated, a megabyte at a time, so
// that making the file costs no memory of its own, then `tail`.
void appendRepeated(const std::string& path, const std::string& pattern, std::size_t size,
                    const std::string& tail) {
    std::string block;
    while (block.size() < kMiB)
        block += pattern;
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (std::size_t written = 0; written < size; written += block.size())
        out.write(block.data(),
                  static_cast<std::streamsize>(std::min(block.size(), size - written)));
    out << tail;
}

// About 200 MB of the lines a game configuration is made of, CR LF ended, with
// the anchor once near the start as in a real one.
const std::string& largeConfiguration() {
    static const std::string path = [] {
        const std::string file = (scratch() / "large.ini").string();
        const std::string head = "[Editor.EditorEngine]\r\n"
                                 "EditPackages=Core\r\n"
                                 "EditPackages=Engine\r\n"
                                 "EditPackages=UTBrowser\r\n"
                                 "EditPackages=UTServerAdmin\r\n"
                                 "\r\n";
        const std::string lines = "[URL]\r\n"
                                  "Protocol=unreal\r\n"
                                  "ProtocolDescription=Unreal Protocol\r\n"
                                  "Name=Player\r\n"
                                  "Map=Index.unr\r\n"
                                  "LocalMap=CityIntro.unr\r\n"
                                  "Host=\r\n"
                                  "Port=7777\r\n"
                                  "Class=Botpack.TMale1\r\n"
                                  "\r\n"
                                  "[Engine.Engine]\r\n"
                                  "GameRenderDevice=OpenGLDrv.OpenGLRenderDevice\r\n"
                                  "AudioDevice=Galaxy.GalaxyAudioSubsystem\r\n"
                                  "NetworkDevice=IpDrv.TcpNetDriver\r\n"
                                  "DemoRecordingDevice=Engine.DemoRecDriver\r\n"
                                  "Console=UTMenu.UTConsole\r\n"
                                  "DefaultGame=Botpack.DeathMatchPlus\r\n"
                                  "\r\n"
                                  "[Core.System]\r\n"
                                  "PurgeCacheDays=30\r\n"
                                  "SavePath=../Save\r\n"
                                  "CachePath=../Cache\r\n"
                                  "CacheExt=.uxx\r\n"
                                  "Paths=../System/*.u\r\n"
                                  "Paths=../Maps/*.unr\r\n"
                                  "Paths=../Textures/*.utx\r\n"
                                  "Paths=../Sounds/*.uax\r\n"
                                  "Paths=../Music/*.umx\r\n"
                                  "\r\n"
                                  "[Engine.GameEngine]\r\n"
                                  "CacheSizeMegs=4\r\n"
                                  "UseSound=True\r\n"
                                  "ServerActors=IpDrv.UdpBeacon\r\n"
                                  "ServerActors=IpServer.UdpServerQuery\r\n"
                                  "ServerActors=UWeb.WebServer\r\n"
                                  "ServerPackages=SoldierSkins\r\n"
                                  "ServerPackages=CommandoSkins\r\n"
                                  "\r\n";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << head;
        }
        appendRepeated(file, lines, 200 * 1000 * 1000, "");
        return file;
    }();
    return path;
}

// A single line of 100 MB.
const std::string& hugeLine() {
    static const std::string path = [] {
        const std::string file = (scratch() / "huge-line.ini").string();
        appendRepeated(file, "x", 100 * kMiB, "\r\nEditPackages=UTBrowser\r\n");
        return file;
    }();
    return path;
}

void plainCopy(const std::string& from, const std::string& to) {
    tavrin::platform::InputFile input(from);
    tavrin::platform::OutputFile output(to);
    std::vector<char> buffer(kChunk);
    while (const std::size_t got = input.readSome(buffer.data(), buffer.size()))
        output.write({buffer.data(), got});
    output.close();
}

void settle(std::initializer_list<std::string> outputs) {
    for (const std::string& output : outputs)
        fs::remove(output);
    ::sync();
}

double seconds(Clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

long peakResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Lets the peak start again from what is resident now (Linux), so that what
// ran before does not hide the patch's own peak.
void resetPeak() {
    if (std::FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}

// The goal is a peak under 16 MiB above where it started.
void BM_PatchOfOneHugeLine(benchmark::State& state) {
    const std::string& input = hugeLine();
    const std::string patched = (scratch() / "utaux-huge.ini").string();
    long growth = 0;
    for (auto _ : state) {
        resetPeak();
        const long before = peakResidentKiB();
        tavrin::build::writePatchedCopy(input, patched, "milogo");
        growth = std::max(growth, peakResidentKiB() - before);
    }
    state.counters["peak_growth_MiB"] = static_cast<double>(growth) / 1024.0;
    state.SetBytesProcessed(
        static_cast<int64_t>(fs::file_size(input) * static_cast<std::size_t>(state.iterations())));
    fs::remove(patched);
}
// Registered first, in case the peak cannot be reset: then an earlier run
// would hide this one's.
BENCHMARK(BM_PatchOfOneHugeLine)->Iterations(3)->Unit(benchmark::kMillisecond);

// Throughput of both, run alternately so that both see the same page cache
// and disk; the goal is a ratio of at least 0.5.
void BM_PatchAgainstCopy(benchmark::State& state) {
    const std::string& input = largeConfiguration();
    const auto size = static_cast<double>(fs::file_size(input));
    const std::string copied = (scratch() / "copy.ini").string();
    const std::string patched = (scratch() / "utaux.ini").string();
    plainCopy(input, copied); // warms the page cache
    double copyTime = 0;
    double patchTime = 0;
    for (auto _ : state) {
        // Each phase starts with no dirty pages of the other's to write back
        // and no earlier output to truncate.
        settle({copied, patched});
        const auto start = Clock::now();
        plainCopy(input, copied);
        const auto copyEnd = Clock::now();
        settle({copied, patched});
        const auto patchStart = Clock::now();
        tavrin::build::writePatchedCopy(input, patched, "milogo");
        const auto end = Clock::now();
        copyTime += seconds(copyEnd - start);
        patchTime += seconds(end - patchStart);
        state.SetIterationTime(seconds(end - patchStart));
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["copy_MBps"] = size * iterations / copyTime / 1e6;
    state.counters["patch_MBps"] = size * iterations / patchTime / 1e6;
    state.counters["patch_to_copy"] = copyTime / patchTime;
    state.SetBytesProcessed(static_cast<int64_t>(size * iterations));
    fs::remove(copied);
    fs::remove(patched);
}
BENCHMARK(BM_PatchAgainstCopy)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
