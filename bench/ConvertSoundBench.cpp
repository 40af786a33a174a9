// Converting a 10 s, 48 kHz, 16-bit stereo WAV into the game's greeting, as
// the wizard does after the user says yes: read the file, decode it, mix it
// down, resample it to 22050 Hz, dither it to 8 bits and write the WAV.
// Goal: under 100 ms on a 2-core machine.
//
// Then the sounds no greeting should be, each refused as the program does:
// a 3-hour 44.1 kHz stereo FLAC, mostly silence so that it is small (the
// bench makes it), and a 1 GiB WAV (a hole on disk). Goal for each: refused
// ("refused" 1) in well under 10 s with a peak memory ("peak_MiB", the
// process's, from the start of the run) well under 256 MiB.
#include "bench/PeakMemory.h"
#include "media/SoundConversion.h"
#include "platform/File.h"
#include "tests/support/Sounds.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sndfile.h>
#include <string>

namespace {

using tavrin::bench::peakMiBAndReset;

struct Files {
    tavrin::testing::TempDir folder;
    std::string source = (folder / "saludo.wav").string();
    std::string target = (folder / "saludo-22khz.wav").string();
    std::string threeHours = (folder / "tres-horas.flac").string();
    std::string gigabyte = (folder / "enorme.wav").string();

    Files() {
        if (!tavrin::testing::writeTone(source, {.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                                 .rate = 48000,
                                                 .channels = 2,
                                                 .seconds = 10.0,
                                                 .frequency = 440.0}))
            std::abort();
        if (!tavrin::testing::writeMostlySilence(threeHours,
                                                 {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                                  .rate = 44100,
                                                  .channels = 2,
                                                  .seconds = 3 * 3600.0}))
            std::abort();
        // A canonical 16-bit stereo 44.1 kHz header whose data runs to the
        // end of the gigabyte.
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = 2;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* sound = sf_open(gigabyte.c_str(), SFM_WRITE, &info);
        if (sound == nullptr)
            std::abort();
        sf_command(sound, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
        const short silence[2] = {0, 0};
        sf_writef_short(sound, silence, 1);
        sf_close(sound);
        std::string bytes = tavrin::platform::readWholeFile(gigabyte);
        const std::uint32_t data = (std::uint32_t{1} << 30) - 44;
        if (bytes.size() != 48)
            std::abort();
        for (int i = 0; i < 4; ++i) {
            bytes[4 + i] = static_cast<char>(((data + 36) >> (8 * i)) & 0xFFU);
            bytes[40 + i] = static_cast<char>((data >> (8 * i)) & 0xFFU);
        }
        tavrin::platform::OutputFile file(gigabyte);
        file.write(bytes);
        file.close();
        std::filesystem::resize_file(gigabyte, std::uintmax_t{1} << 30);
    }
};

Files& files() {
    static Files made;
    return made;
}

void BM_ConvertStereoWav10s48k(benchmark::State& state) {
    Files& f = files();
    for (auto _ : state) {
        const tavrin::media::GreetingSound greeting = tavrin::media::greetingFromFile(f.source);
        if (!greeting.converted()) {
            state.SkipWithError("the conversion failed");
            break;
        }
        tavrin::platform::OutputFile file(f.target);
        file.write(greeting.wav);
        file.close();
    }
}
BENCHMARK(BM_ConvertStereoWav10s48k)->Unit(benchmark::kMillisecond)->UseRealTime();

void refuse(benchmark::State& state, const std::string& path) {
    peakMiBAndReset();
    bool refused = true;
    for (auto _ : state) {
        const tavrin::media::GreetingSound greeting = tavrin::media::greetingFromFile(path);
        refused = refused && greeting.problem == tavrin::media::SoundProblem::TooLong;
    }
    state.counters["peak_MiB"] = peakMiBAndReset();
    state.counters["refused"] = refused ? 1 : 0;
}

void BM_RefuseFlacOfThreeHours(benchmark::State& state) {
    refuse(state, files().threeHours);
}
BENCHMARK(BM_RefuseFlacOfThreeHours)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefuseWavOfAGigabyte(benchmark::State& state) {
    refuse(state, files().gigabyte);
}
BENCHMARK(BM_RefuseWavOfAGigabyte)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
