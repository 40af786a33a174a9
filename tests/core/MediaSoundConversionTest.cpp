#include "media/SoundConversion.h"
#include "media/SoundLibraries.h"
#include "media/WavCheck.h"
#include "platform/File.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"
#include "tests/support/Sounds.h"
#include "tests/support/TempDir.h"
#include "wording/WizardText.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sndfile.h>
#include <string>
#include <vector>
#if defined(__linux__)
#include <sys/resource.h>
#endif

namespace tavrin::media {
namespace {

using testing::ToneShape;

struct SoundCase {
    std::string name;
    ToneShape shape;
};

std::string caseName(const ::testing::TestParamInfo<SoundCase>& row) {
    return row.param.name;
}

class SoundConversionTable : public ::testing::TestWithParam<SoundCase> {};

// Whatever the sound, the greeting is what the game takes, lasts as long to
// within a sample, and a 1 kHz tone is still a 1 kHz tone.
TEST_P(SoundConversionTable, GivesTheGreetingTheGameTakes) {
    const ToneShape& shape = GetParam().shape;
    testing::TempDir folder;
    const std::string source = (folder / "tone.snd").string();
    ASSERT_TRUE(testing::writeTone(source, shape));

    const GreetingSound greeting = greetingFromFile(source);
    ASSERT_TRUE(greeting.converted());

    const double expectedFrames = std::round(shape.seconds * shape.rate) * kGreetingSampleRate /
                                  static_cast<double>(shape.rate);
    EXPECT_NEAR(static_cast<double>(greeting.frames), expectedFrames, 1.0);
    EXPECT_EQ(greeting.wav.size(), 44 + greeting.frames + greeting.frames % 2);
    EXPECT_EQ(greeting.addedBytes(), greeting.wav.size());

    const std::string target = (folder / "greeting.wav").string();
    testing::writeFile(target, greeting.wav);
    EXPECT_TRUE(checkWavFile(target).accepted());

    const std::vector<int> samples = testing::greetingSamples(greeting.wav, greeting.frames);
    EXPECT_NEAR(testing::toneFrequency(samples, 128.0, kGreetingSampleRate), 1000.0, 5.0);
}

constexpr int kWav = SF_FORMAT_WAV;

INSTANTIATE_TEST_SUITE_P(
    Sounds, SoundConversionTable,
    ::testing::Values(
        SoundCase{"Rate8000", {.format = kWav | SF_FORMAT_PCM_16, .rate = 8000}},
        SoundCase{"Rate11025", {.format = kWav | SF_FORMAT_PCM_16, .rate = 11025}},
        SoundCase{"Rate16000", {.format = kWav | SF_FORMAT_PCM_16, .rate = 16000}},
        SoundCase{"Rate22050", {.format = kWav | SF_FORMAT_PCM_16, .rate = 22050}},
        SoundCase{"Rate32000", {.format = kWav | SF_FORMAT_PCM_16, .rate = 32000}},
        SoundCase{"Rate44100", {.format = kWav | SF_FORMAT_PCM_16, .rate = 44100}},
        SoundCase{"Rate48000", {.format = kWav | SF_FORMAT_PCM_16, .rate = 48000}},
        SoundCase{"Bits8", {.format = kWav | SF_FORMAT_PCM_U8, .rate = 22050}},
        SoundCase{"Bits8At44100", {.format = kWav | SF_FORMAT_PCM_U8}},
        SoundCase{"Bits24", {.format = kWav | SF_FORMAT_PCM_24}},
        SoundCase{"Bits32", {.format = kWav | SF_FORMAT_PCM_32}},
        SoundCase{"Float", {.format = kWav | SF_FORMAT_FLOAT}},
        SoundCase{"Double", {.format = kWav | SF_FORMAT_DOUBLE, .rate = 48000}},
        SoundCase{"Stereo", {.format = kWav | SF_FORMAT_PCM_16, .channels = 2}},
        SoundCase{"StereoAt22050Bits8",
                  {.format = kWav | SF_FORMAT_PCM_U8, .rate = 22050, .channels = 2}},
        SoundCase{"SixChannels", {.format = kWav | SF_FORMAT_PCM_16, .rate = 48000, .channels = 6}},
        SoundCase{"MuLaw", {.format = kWav | SF_FORMAT_ULAW, .rate = 8000}},
        SoundCase{"ALaw", {.format = kWav | SF_FORMAT_ALAW, .rate = 8000}},
        SoundCase{"Aiff", {.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16}},
        SoundCase{"Au", {.format = SF_FORMAT_AU | SF_FORMAT_PCM_16, .rate = 16000}},
        SoundCase{"Caf", {.format = SF_FORMAT_CAF | SF_FORMAT_PCM_24, .rate = 48000}},
        SoundCase{"TwentiethOfASecond", {.format = kWav | SF_FORMAT_PCM_16, .seconds = 0.05}},
        SoundCase{"LoudFloat", {.format = kWav | SF_FORMAT_FLOAT, .amplitude = 1.5}}),
    caseName);

TEST(SoundConversion, WhatHoldsNoSoundIsToldApart) {
    EXPECT_EQ(greetingFromBytes("").problem, SoundProblem::NotASound);
    EXPECT_EQ(greetingFromBytes("no es un sonido, solo texto\n").problem, SoundProblem::NotASound);
    // A WAV header and no sample at all.
    EXPECT_EQ(greetingFromBytes(testing::wavBytes({.samples = 0})).problem,
              SoundProblem::NotASound);

    // A few samples at a high rate: shorter than one sample of the greeting.
    testing::TempDir folder;
    const std::string blip = (folder / "blip.au").string();
    ASSERT_TRUE(testing::writeTone(
        blip, {.format = SF_FORMAT_AU | SF_FORMAT_PCM_16, .rate = 384000, .seconds = 0.00001}));
    EXPECT_EQ(greetingFromFile(blip).problem, SoundProblem::NotASound);

    const GreetingSound missing = greetingFromFile((folder / "no-existe.wav").string());
    EXPECT_EQ(missing.problem, SoundProblem::Unreadable);
    ASSERT_TRUE(missing.readFailure.has_value());
    EXPECT_EQ(missing.readFailure->kind(), platform::ErrorKind::NotFound);
}

// A float file's samples that are no number or endless are silence: the
// greeting is made, and around them it is quiet.
TEST(SoundConversion, SamplesThatAreNoNumberAreSilence) {
    testing::TempDir folder;
    const std::string source = (folder / "raro.wav").string();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(source.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sound, nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> frames(2 * 2205, 0.0F);
    frames[200] = nan;
    frames[201] = 0.5F;
    frames[1000] = inf;
    frames[1001] = -inf;
    frames[3000] = std::numeric_limits<float>::max();
    frames[3001] = std::numeric_limits<float>::max();
    ASSERT_EQ(sf_writef_float(sound, frames.data(), 2205), 2205);
    sf_close(sound);

    const GreetingSound greeting = greetingFromFile(source);
    ASSERT_TRUE(greeting.converted());
    EXPECT_EQ(greeting.frames, 2205U);
    // Silence with the dither's one step either way, but for the real sample
    // beside the NaN and the two loudest floats, which are loudest still.
    const std::vector<int> samples = testing::greetingSamples(greeting.wav, greeting.frames);
    ASSERT_EQ(samples.size(), 2205U);
    EXPECT_NEAR(samples[100], 128 + 32, 2);
    EXPECT_GE(samples[1500], 254);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i != 100 && i != 1500) {
            EXPECT_NEAR(samples[i], 128, 1) << "at " << i;
        }
    }
}

// Floats far beyond full scale are clipped before the resampler, whose sums
// would otherwise overflow into samples that are no number.
TEST(SoundConversion, FloatsBeyondFullScaleAreClippedBeforeResampling) {
    testing::TempDir folder;
    const std::string source = (folder / "enorme.wav").string();
    SF_INFO info{};
    info.samplerate = 16000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sound = sf_open(source.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sound, nullptr);
    std::vector<float> frames(1600, 0.0F);
    frames[800] = -std::numeric_limits<float>::max();
    frames[801] = std::numeric_limits<float>::max();
    ASSERT_EQ(sf_writef_float(sound, frames.data(), 1600), 1600);
    sf_close(sound);

    const GreetingSound greeting = greetingFromFile(source);
    ASSERT_TRUE(greeting.converted());
    const std::vector<int> samples = testing::greetingSamples(greeting.wav, greeting.frames);
    ASSERT_EQ(samples.size(), 2205U);
    // 801 of 16000 s is sample 1104 of 22050; the resampler's ringing dies
    // out well within 100 samples either way.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i + 100 < 1104 || i > 1104 + 100) {
            EXPECT_NEAR(samples[i], 128, 1) << "at " << i;
        }
    }
}

// The libraries are loaded when a sound is first converted: one that cannot
// be loaded, or that lacks a call, is told by name and nothing is converted.
TEST(SoundConversion, AMissingLibraryIsToldByName) {
    const std::string sound = testing::wavBytes({.samples = 100});
    ASSERT_TRUE(greetingFromBytes(sound).converted());

    const SoundLibraries absent("libtavrin-no-existe.so.1", TAVRIN_SOXR_LIBRARY);
    const GreetingSound withoutReader = greetingFromBytes(sound, absent);
    EXPECT_EQ(withoutReader.problem, SoundProblem::LibraryMissing);
    EXPECT_NE(withoutReader.libraryFailure.find("libtavrin-no-existe.so.1"), std::string::npos)
        << withoutReader.libraryFailure;
    EXPECT_TRUE(withoutReader.wav.empty());

    // libsndfile in libsoxr's place has none of libsoxr's calls.
    const SoundLibraries mixedUp(TAVRIN_SNDFILE_LIBRARY, TAVRIN_SNDFILE_LIBRARY);
    const GreetingSound withoutResampler = greetingFromBytes(sound, mixedUp);
    EXPECT_EQ(withoutResampler.problem, SoundProblem::LibraryMissing);
    EXPECT_EQ(withoutResampler.libraryFailure,
              std::string(TAVRIN_SNDFILE_LIBRARY) + ": soxr_io_spec?");
}

// The dither's noise is the same each time: converting again gives the same
// file, as a second run of the same command finds it.
TEST(SoundConversion, TheSameSoundGivesTheSameBytes) {
    const std::string stereo =
        testing::wavBytes({.rate = 44100, .channels = 2, .bitsPerSample = 16, .samples = 4410});
    const GreetingSound first = greetingFromBytes(stereo);
    ASSERT_TRUE(first.converted());
    EXPECT_EQ(greetingFromBytes(stereo).wav, first.wav);
    EXPECT_EQ(first.frames, 2205U);
}

TEST(SoundConversion, LengthAndSizeAreReported) {
    testing::TempDir folder;
    const std::string source = (folder / "long.wav").string();
    ASSERT_TRUE(testing::writeTone(
        source, {.format = kWav | SF_FORMAT_PCM_16, .rate = 48000, .channels = 2, .seconds = 12}));
    const GreetingSound greeting = greetingFromFile(source);
    ASSERT_TRUE(greeting.converted());
    EXPECT_EQ(greeting.frames, 12U * 22050U);
    EXPECT_DOUBLE_EQ(greeting.seconds(), 12.0);
    EXPECT_TRUE(greeting.isLong());
    EXPECT_EQ(greeting.addedBytes(), 44U + 12U * 22050U);
}

// The extension libsndfile writes each advertised format under.
int formatOf(const std::string& extension) {
    if (extension == "wav")
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    if (extension == "aif" || extension == "aiff")
        return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    if (extension == "au" || extension == "snd")
        return SF_FORMAT_AU | SF_FORMAT_PCM_16;
    if (extension == "caf")
        return SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    if (extension == "flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    if (extension == "ogg" || extension == "oga")
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    if (extension == "mp3")
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    return 0;
}

// Every kind of file the sound dialog offers is one this build converts.
TEST(SoundConversion, EveryOfferedFormatConverts) {
    const std::string filter = soundDialogTexts().filter;
    const std::size_t open = filter.find(" (");
    ASSERT_NE(open, std::string::npos) << filter;
    const std::string patterns = filter.substr(open + 2, filter.size() - open - 3);
    std::vector<std::string> extensions;
    for (std::size_t at = 0; (at = patterns.find("*.", at)) != std::string::npos;) {
        const std::size_t end = patterns.find(' ', at);
        extensions.push_back(
            patterns.substr(at + 2, end == std::string::npos ? end : end - at - 2));
        at += 2;
    }
    ASSERT_FALSE(extensions.empty());
    testing::TempDir folder;
    for (const std::string& extension : extensions) {
        SCOPED_TRACE(extension);
        const int format = formatOf(extension);
        ASSERT_NE(format, 0);
        const std::string source = (folder / ("tone." + extension)).string();
        ASSERT_TRUE(testing::writeTone(source, {.format = format, .seconds = 1.0}));
        const GreetingSound greeting = greetingFromFile(source);
        ASSERT_TRUE(greeting.converted());
        const std::vector<int> samples = testing::greetingSamples(greeting.wav, greeting.frames);
        EXPECT_NEAR(testing::toneFrequency(samples, 128.0, kGreetingSampleRate), 1000.0, 5.0);
    }
}

// Sounds longer than the longest greeting, whatever their kind: refused with
// the length their header gives, at once (only a minute of each is decoded),
// and those within it converted whole.
struct LengthCase {
    std::string name;
    ToneShape shape;
    SoundProblem problem;
    // What the refusal says of the length, to a tenth of a second.
    std::optional<double> claimedSeconds;
};

void PrintTo(const LengthCase& row, std::ostream* out) {
    *out << row.name;
}

class GreetingLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GreetingLength, IsLimitedToAMinute) {
    const LengthCase& row = GetParam();
    testing::TempDir folder;
    const std::string source = (folder / "saludo.snd").string();
    // The Windows build's libsndfile has no FLAC, Ogg or MP3, and reads none.
    if (!testing::writeMostlySilence(source, row.shape))
        GTEST_SKIP() << "libsndfile here writes no " << row.name;

    const auto started = std::chrono::steady_clock::now();
    const GreetingSound greeting = greetingFromFile(source);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(greeting.problem, row.problem);
    ASSERT_EQ(greeting.claimedSeconds.has_value(), row.claimedSeconds.has_value());
    if (row.claimedSeconds) {
        EXPECT_NEAR(*greeting.claimedSeconds, *row.claimedSeconds, 0.1);
    }
    if (row.problem == SoundProblem::None) {
        EXPECT_NEAR(static_cast<double>(greeting.frames), row.shape.seconds * kGreetingSampleRate,
                    1.0);
    } else {
        EXPECT_TRUE(greeting.wav.empty());
    }
    // Generous, for a loaded machine: a whole hour's decoding takes longer.
    EXPECT_LT(took, std::chrono::seconds(10));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, GreetingLength,
    ::testing::Values(
        LengthCase{"WavJustUnderAMinute",
                   {.format = kWav | SF_FORMAT_PCM_16, .rate = 8000, .seconds = 59.5},
                   SoundProblem::None,
                   std::nullopt},
        LengthCase{"WavJustOverAMinute",
                   {.format = kWav | SF_FORMAT_PCM_16, .rate = 8000, .seconds = 60.5},
                   SoundProblem::TooLong,
                   60.5},
        LengthCase{
            "StereoWavOfTenMinutes",
            {.format = kWav | SF_FORMAT_PCM_16, .rate = 48000, .channels = 2, .seconds = 600},
            SoundProblem::TooLong,
            600.0},
        LengthCase{"FlacOfAnHour",
                   {.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .rate = 8000, .seconds = 3600},
                   SoundProblem::TooLong,
                   3600.0},
        LengthCase{
            "Mp3OfThreeMinutes",
            {.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, .rate = 22050, .seconds = 180},
            SoundProblem::TooLong,
            180.0},
        LengthCase{"OggOfFiveMinutes",
                   {.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .rate = 8000, .seconds = 300},
                   SoundProblem::TooLong,
                   300.0}),
    [](const ::testing::TestParamInfo<LengthCase>& row) { return row.param.name; });

struct ClaimCase {
    std::string name;
    std::function<std::string()> bytes;
    SoundProblem problem;
    std::optional<double> claimedSeconds;
    // The greeting's length when converted, in samples at 22050 Hz, give or
    // take `slack`.
    std::uint64_t frames;
    double slack = 1.0;
};

void PrintTo(const ClaimCase& row, std::ostream* out) {
    *out << row.name;
}

class ClaimedLength : public ::testing::TestWithParam<ClaimCase> {};

// A header's frame count is never trusted: a short sound that claims hours
// (2^36 or 2^40 frames) is converted as long as it really is, a long one
// that claims a second is still refused, and neither takes memory for what
// it claims.
TEST_P(ClaimedLength, IsNeverTrusted) {
    const ClaimCase& row = GetParam();
    const std::string bytes = row.bytes();
    // The Windows build's libsndfile has no FLAC or Ogg, and reads none.
    if (bytes.empty())
        GTEST_SKIP() << "libsndfile here writes no " << row.name;
    const GreetingSound greeting = greetingFromBytes(bytes);
    EXPECT_EQ(greeting.problem, row.problem);
    EXPECT_EQ(greeting.claimedSeconds.has_value(), row.claimedSeconds.has_value());
    if (greeting.claimedSeconds && row.claimedSeconds) {
        EXPECT_NEAR(*greeting.claimedSeconds, *row.claimedSeconds, 0.1);
    }
    EXPECT_NEAR(static_cast<double>(greeting.frames), static_cast<double>(row.frames), row.slack);
}

const ToneShape kFlacSecond{
    .format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .rate = 8000, .seconds = 1};
const ToneShape kFlacMinuteAndAHalf{
    .format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16, .rate = 8000, .seconds = 90};
const ToneShape kOggSecond{.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS, .rate = 8000, .seconds = 1};
constexpr std::uint64_t kFlacMost = (std::uint64_t{1} << 36) - 1;
constexpr std::uint64_t kOggHuge = std::uint64_t{1} << 40;

INSTANTIATE_TEST_SUITE_P(
    Claims, ClaimedLength,
    ::testing::Values(
        ClaimCase{
            "ShortFlacClaimingTwoToThe36",
            [] { return testing::withFlacFrames(testing::soundBytes(kFlacSecond), kFlacMost); },
            SoundProblem::None, std::nullopt, 22050},
        ClaimCase{"LongFlacClaimingTwoToThe36",
                  [] {
                      return testing::withFlacFrames(testing::soundBytes(kFlacMinuteAndAHalf, true),
                                                     kFlacMost);
                  },
                  SoundProblem::TooLong, static_cast<double>(kFlacMost) / 8000.0, 0},
        ClaimCase{"ShortOggClaimingTwoToThe40",
                  [] { return testing::withOggEnd(testing::soundBytes(kOggSecond), kOggHuge); },
                  SoundProblem::None,
                  // With its end not told, the last block's padding is heard.
                  std::nullopt, 22050, 0.05 * 22050},
        ClaimCase{"FlacClaimingNoLength",
                  [] {
                      return testing::withFlacFrames(testing::soundBytes(kFlacMinuteAndAHalf, true),
                                                     0);
                  },
                  SoundProblem::TooLong, std::nullopt, 0}),
    [](const ::testing::TestParamInfo<ClaimCase>& row) { return row.param.name; });

// What only looks like a sound by its name is refused before any decoder
// sees it, and nothing is said on standard error: the MP3 decoder would tell
// every step of its search through the garbage there.
struct GarbageCase {
    std::string name;
    std::function<std::string()> bytes;
};

void PrintTo(const GarbageCase& row, std::ostream* out) {
    *out << row.name;
}

class GarbageSound : public ::testing::TestWithParam<GarbageCase> {};

std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1664525U + 1013904223U;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

TEST_P(GarbageSound, IsRefusedQuietly) {
    const std::string bytes = GetParam().bytes();
    ::testing::internal::CaptureStderr();
    const GreetingSound greeting = greetingFromBytes(bytes);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(greeting.problem, SoundProblem::NotASound);
    EXPECT_EQ(said, "");
}

INSTANTIATE_TEST_SUITE_P(
    Garbage, GarbageSound,
    ::testing::Values(GarbageCase{"Noise", [] { return noise(2 << 20, 1); }},
                      GarbageCase{"Zeros", [] { return std::string(2 << 20, '\0'); }},
                      GarbageCase{"Text", [] { return std::string(100000, 'x'); }},
                      GarbageCase{"Id3TagThenNoise",
                                  [] {
                                      return std::string("ID3\x03\x00\x00\x00\x00\x00\x00", 10) +
                                             noise(2 << 20, 2);
                                  }},
                      // A frame header, then noise where the next one should be.
                      GarbageCase{
                          "OneFrameHeaderThenNoise",
                          [] { return std::string("\xFF\xFB\x90\x64", 4) + noise(2 << 20, 3); }}),
    [](const ::testing::TestParamInfo<GarbageCase>& row) { return row.param.name; });

// MPEG frames whose headers are right and whose contents are noise: the
// decoder makes what it can of them (a sound is a sound), and says nothing.
TEST(SoundConversion, BrokenMp3FramesAreDecodedQuietly) {
    std::string frames;
    // MPEG 1 layer III at 128 kbit/s and 44.1 kHz: 417 bytes a frame.
    for (std::uint32_t frame = 0; frame < 2000; ++frame)
        frames += std::string("\xFF\xFB\x90\x64", 4) + noise(413, frame + 1);
    ::testing::internal::CaptureStderr();
    const GreetingSound greeting = greetingFromBytes(frames);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(greeting.problem == SoundProblem::None ||
                greeting.problem == SoundProblem::NotASound)
        << static_cast<int>(greeting.problem);
}

// A FLAC some tool put behind an ID3 tag is still a FLAC.
TEST(SoundConversion, AFlacBehindAnId3TagConverts) {
    const std::string flac = testing::soundBytes({.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16});
    if (flac.empty())
        GTEST_SKIP() << "libsndfile here writes no FLAC";
    const std::string tagged =
        std::string("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + std::string(10, '\0') + flac;
    const GreetingSound greeting = greetingFromBytes(tagged);
    EXPECT_TRUE(greeting.converted()) << static_cast<int>(greeting.problem);
}

// A real MP3 still converts, quietly.
TEST(SoundConversion, AnMp3ConvertsQuietly) {
    const std::string mp3 =
        testing::soundBytes({.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, .seconds = 1.0});
    if (mp3.empty())
        GTEST_SKIP() << "libsndfile here writes no MP3";
    ::testing::internal::CaptureStderr();
    const GreetingSound greeting = greetingFromBytes(mp3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(greeting.converted());
}

// Cancelled before its first block, the conversion gives nothing.
TEST(SoundConversion, ACancelledConversionGivesNothing) {
    const std::string sound = testing::wavBytes({.rate = 44100, .samples = 44100});
    const std::atomic<bool> cancel{true};
    const GreetingSound greeting = greetingFromBytes(sound, &cancel);
    EXPECT_EQ(greeting.problem, SoundProblem::Cancelled);
    EXPECT_TRUE(greeting.wav.empty());

    testing::TempDir folder;
    const std::string source = (folder / "saludo.wav").string();
    testing::writeFile(source, sound);
    EXPECT_EQ(greetingFromFile(source, &cancel).problem, SoundProblem::Cancelled);
}

// The command line's Ctrl+C stops every conversion for the rest of the run
// (in a process of its own: nothing converts in this one afterwards).
TEST(SoundConversionDeathTest, StoppingAllStopsEveryConversion) {
    const std::string sound = testing::wavBytes({.rate = 44100, .samples = 44100});
    EXPECT_EXIT(
        {
            const bool before = greetingFromBytes(sound).converted();
            stopSoundConversions();
            std::exit(before && greetingFromBytes(sound).problem == SoundProblem::Cancelled ? 0
                                                                                            : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// The process's address space now, in bytes.
std::uint64_t addressSpace() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Converts `source` with the address space cut to little more than the
// process holds, and ends with 0 when that is told as running out of memory.
[[noreturn]] void convertUnderACeiling(const std::string& source) {
    // The libraries loaded first, as a running program has them.
    if (!greetingFromBytes(testing::wavBytes({.rate = 44100, .samples = 4410})).converted())
        std::exit(100);
    const rlimit ceiling{addressSpace() + (std::uint64_t{4} << 20), RLIM_INFINITY};
    if (::setrlimit(RLIMIT_AS, &ceiling) != 0)
        std::exit(101);
    const GreetingSound greeting = greetingFromFile(source);
    std::exit(
        greeting.problem == SoundProblem::OutOfMemory ? 0 : 1 + static_cast<int>(greeting.problem));
}

// Memory running out while a sound converts is the conversion's answer,
// never the end of the program (in a process of its own, whose address space
// is cut to little more than it holds).
TEST(SoundConversionDeathTest, RunningOutOfMemoryIsAnAnswer) {
    testing::TempDir folder;
    const std::string source = (folder / "saludo.wav").string();
    ASSERT_TRUE(testing::writeTone(
        source, {.format = kWav | SF_FORMAT_PCM_16, .rate = 48000, .channels = 2, .seconds = 50}));
    EXPECT_EXIT(convertUnderACeiling(source), ::testing::ExitedWithCode(0), "");
}
#endif

// A file of a gigabyte, most of it a hole: only its first bytes are read,
// and what they hold decides.
struct LargeFileCase {
    std::string name;
    std::string head;
    SoundProblem problem;
    std::optional<double> claimedSeconds;
};

void PrintTo(const LargeFileCase& row, std::ostream* out) {
    *out << row.name;
}

class LargeSoundFile : public ::testing::TestWithParam<LargeFileCase> {};

TEST_P(LargeSoundFile, IsJudgedOnItsFirstBytes) {
    const LargeFileCase& row = GetParam();
    testing::TempDir folder;
    const std::filesystem::path source = folder / "enorme.wav";
    testing::writeFile(source, row.head);
    std::filesystem::resize_file(source, std::uintmax_t{1} << 30);
    const GreetingSound greeting = greetingFromFile(source.string());
    EXPECT_EQ(greeting.problem, row.problem);
    ASSERT_EQ(greeting.claimedSeconds.has_value(), row.claimedSeconds.has_value());
    if (row.claimedSeconds) {
        EXPECT_NEAR(*greeting.claimedSeconds, *row.claimedSeconds, 0.1);
    }
}

// A canonical 16-bit stereo 44.1 kHz header whose data runs to the end of a
// gigabyte; then one whose first chunk is a gigabyte of padding.
std::string gigabyteWav() {
    std::string head =
        testing::wavBytes({.rate = 44100, .channels = 2, .bitsPerSample = 16, .samples = 0});
    const std::uint32_t data = (std::uint32_t{1} << 30) - 44;
    for (int i = 0; i < 4; ++i) {
        head[4 + i] = static_cast<char>(((data + 36) >> (8 * i)) & 0xFFU);
        head[40 + i] = static_cast<char>((data >> (8 * i)) & 0xFFU);
    }
    return head;
}

std::string paddedWav() {
    std::string head("RIFF\xFC\xFF\xFF\x3FWAVEJUNK", 16);
    const std::uint32_t padding = (std::uint32_t{1} << 30) - 100;
    for (int i = 0; i < 4; ++i)
        head.push_back(static_cast<char>((padding >> (8 * i)) & 0xFFU));
    return head;
}

INSTANTIATE_TEST_SUITE_P(
    Gigabyte, LargeSoundFile,
    ::testing::Values(LargeFileCase{"LongWav", gigabyteWav(), SoundProblem::TooLong,
                                    static_cast<double>((std::uint32_t{1} << 30) - 44) / 4 / 44100},
                      LargeFileCase{"SoundBeyondWhatIsRead", paddedWav(),
                                    SoundProblem::FileTooLarge, std::nullopt}),
    [](const ::testing::TestParamInfo<LargeFileCase>& row) { return row.param.name; });

} // namespace
} // namespace tavrin::media
