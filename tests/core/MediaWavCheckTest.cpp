#include "media/WavCheck.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "wording/MediaText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace tavrin::media {
namespace {

// Names each row of a table after its case.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

const std::string kStereo = "Error: no se admiten wavs stereo!";
const std::string kRate = "Error: el sample rate ha de ser de 22kHz!";
const std::string kBits = "Error: el wav ha de tener 8 bits por sample!";
const std::string kNotPcm = "Error: formato de wav no válido, ha de ser pcm!";
const std::string kNotWav = "Error: el archivo indicado no es un wav válido!";

using Header = std::array<unsigned char, kWavHeaderSize>;

// The fields the check reads; the defaults make the accepted form.
struct WavFields {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 8;
};

void putLittleEndian(Header& header, std::size_t offset, std::uint32_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        header[offset + i] = static_cast<unsigned char>(value >> (8 * i) & 0xFF);
}

// A canonical header around the fields. The byte rate and block align, which
// the check must not read, disagree with everything else.
Header wavHeader(const WavFields& fields) {
    Header header{};
    std::memcpy(header.data(), "RIFF\x24\x10\x00\x00WAVEfmt \x10\x00\x00\x00", 20);
    std::memcpy(header.data() + 36, "data\x00\x10\x00\x00", 8);
    putLittleEndian(header, 20, fields.format, 2);
    putLittleEndian(header, 22, fields.channels, 2);
    putLittleEndian(header, 24, fields.sampleRate, 4);
    putLittleEndian(header, 28, 0xFFFFFFFF, 4);
    putLittleEndian(header, 32, 0xFFFF, 2);
    putLittleEndian(header, 34, fields.bitsPerSample, 2);
    return header;
}

// What the user is shown of a verdict: whether the sound is taken, the box
// and the memo line.
struct Shown {
    bool accepted;
    std::string message;
    std::string memoLine;
};

struct HeaderCase {
    const char* name;
    WavFields fields;
    Shown expected;
};

// The row's label, as the test listing shows it.
void PrintTo(const HeaderCase& row, std::ostream* out) {
    *out << row.name;
}

void expectVerdict(const WavVerdict& actual, const Shown& expected) {
    EXPECT_EQ(actual.accepted(), expected.accepted);
    EXPECT_EQ(wavProblemText(actual.problem), expected.message);
    EXPECT_EQ(wavMemoLine(actual), expected.memoLine);
}

class WavHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(WavHeaderTest, GivesItsVerdict) {
    expectVerdict(checkWavHeader(wavHeader(GetParam().fields)), GetParam().expected);
}

const Shown kAccepted{true, "", ""};

const HeaderCase kCases[] = {
    {"AcceptedMono8Bits22050", {}, kAccepted},
    // Any number of channels but one, whatever else is wrong, and no memo line.
    {"Stereo", {.channels = 2}, {false, kStereo, ""}},
    {"Stereo16Bits44100",
     {.channels = 2, .sampleRate = 44100, .bitsPerSample = 16},
     {false, kStereo, ""}},
    {"StereoCompressed", {.format = 2, .channels = 2}, {false, kStereo, ""}},
    {"NoChannels", {.channels = 0}, {false, kStereo, ""}},
    {"SixChannels", {.channels = 6}, {false, kStereo, ""}},
    {"ChannelsLowByteOne", {.channels = 0x0101}, {false, kStereo, ""}},
    // A wrong rate hides a wrong sample size and format.
    {"Rate44100", {.sampleRate = 44100}, {false, kRate, "bitrate:44100"}},
    {"Rate11025", {.sampleRate = 11025}, {false, kRate, "bitrate:11025"}},
    {"Rate8000", {.sampleRate = 8000}, {false, kRate, "bitrate:8000"}},
    {"Rate22051", {.sampleRate = 22051}, {false, kRate, "bitrate:22051"}},
    {"Rate0", {.sampleRate = 0}, {false, kRate, "bitrate:0"}},
    {"RateThirdByte", {.sampleRate = 0x00015622}, {false, kRate, "bitrate:87586"}},
    {"RateFourthByte", {.sampleRate = 0x01005622}, {false, kRate, "bitrate:16799266"}},
    {"RateLargestUnsigned", {.sampleRate = 0xFFFFFFFF}, {false, kRate, "bitrate:4294967295"}},
    {"RateHidesBitsAndFormat",
     {.format = 3, .sampleRate = 48000, .bitsPerSample = 32},
     {false, kRate, "bitrate:48000"}},
    // A wrong sample size hides a wrong format.
    {"Bits16", {.bitsPerSample = 16}, {false, kBits, "bps:16"}},
    {"Bits4", {.bitsPerSample = 4}, {false, kBits, "bps:4"}},
    {"Bits0", {.bitsPerSample = 0}, {false, kBits, "bps:0"}},
    {"BitsLowByteEight", {.bitsPerSample = 0x0108}, {false, kBits, "bps:264"}},
    {"BitsLargestUnsigned", {.bitsPerSample = 0xFFFF}, {false, kBits, "bps:65535"}},
    {"BitsHideFormat", {.format = 3, .bitsPerSample = 32}, {false, kBits, "bps:32"}},
    {"FormatUnknown", {.format = 0}, {false, kNotPcm, ""}},
    {"FormatAdpcm", {.format = 2}, {false, kNotPcm, ""}},
    {"FormatFloat", {.format = 3}, {false, kNotPcm, ""}},
    {"FormatMuLaw", {.format = 7}, {false, kNotPcm, ""}},
    {"FormatExtensible", {.format = 0xFFFE}, {false, kNotPcm, ""}},
    {"FormatLowByteOne", {.format = 0x0101}, {false, kNotPcm, ""}},
};
INSTANTIATE_TEST_SUITE_P(Fields, WavHeaderTest, ::testing::ValuesIn(kCases),
                         caseName<WavHeaderTest::ParamType>);

// The verdict itself: the first broken rule by name, and what the header
// says of the rate and the sample size whatever the problem.
TEST(WavVerdictTest, NamesTheProblemAndCarriesTheHeadersFacts) {
    const WavVerdict accepted = checkWavHeader(wavHeader({}));
    EXPECT_EQ(accepted.problem, WavProblem::None);
    EXPECT_TRUE(accepted.accepted());
    EXPECT_EQ(accepted.sampleRate, 22050u);
    EXPECT_EQ(accepted.bitsPerSample, 8u);

    const WavVerdict stereo =
        checkWavHeader(wavHeader({.channels = 2, .sampleRate = 44100, .bitsPerSample = 16}));
    EXPECT_EQ(stereo.problem, WavProblem::Stereo);
    EXPECT_FALSE(stereo.accepted());
    EXPECT_EQ(stereo.sampleRate, 44100u);
    EXPECT_EQ(stereo.bitsPerSample, 16u);

    const WavVerdict rate = checkWavHeader(wavHeader({.sampleRate = 22051}));
    EXPECT_EQ(rate.problem, WavProblem::WrongSampleRate);
    EXPECT_EQ(rate.sampleRate, 22051u);

    const WavVerdict bits = checkWavHeader(wavHeader({.format = 3, .bitsPerSample = 16}));
    EXPECT_EQ(bits.problem, WavProblem::WrongSampleSize);
    EXPECT_EQ(bits.bitsPerSample, 16u);

    EXPECT_EQ(checkWavHeader(wavHeader({.format = 2})).problem, WavProblem::NotPcm);
}

// Past "RIFF" and "WAVE", the chunks are never followed: only the bytes at
// the fixed offsets count, whatever chunk they belong to.
TEST(WavLayoutTest, ChunkTagsAndSizesAreNotChecked) {
    Header header = wavHeader({});
    std::memset(header.data() + 4, 0, 4);
    std::memset(header.data() + 12, 0, 8);
    std::memset(header.data() + 36, 0, 8);
    expectVerdict(checkWavHeader(header), kAccepted);
}

// What does not begin as a RIFF WAVE file is no WAV, whatever its bytes at
// the offsets: a FLAC is not told it is a stereo WAV. The kind it begins
// with is told apart, for the words of its conversion.
struct KindCase {
    const char* name;
    std::string head;
    SoundKind kind;
};

void PrintTo(const KindCase& row, std::ostream* out) {
    *out << row.name;
}

class WavKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(WavKindTest, IsToldByTheFirstBytes) {
    Header header = wavHeader({.channels = 2});
    const std::string& head = GetParam().head;
    std::memcpy(header.data(), head.data(), std::min(head.size(), header.size()));
    const WavVerdict verdict = checkWavHeader(header);
    EXPECT_EQ(verdict.kind, GetParam().kind);
    if (GetParam().kind == SoundKind::Wav) {
        expectVerdict(verdict, {false, kStereo, ""});
    } else {
        expectVerdict(verdict, {false, kNotWav, ""});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, WavKindTest,
    ::testing::Values(
        KindCase{"Wav", std::string("RIFF\x24\x10\x00\x00WAVE", 12), SoundKind::Wav},
        KindCase{"Flac", std::string("fLaC\x00\x00\x00\x22", 8), SoundKind::Flac},
        KindCase{"Ogg", std::string("OggS\x00\x02", 6), SoundKind::Ogg},
        KindCase{"Mp3WithTag", std::string("ID3\x04\x00\x00", 6), SoundKind::Mp3},
        KindCase{"Mp3Frame", std::string("\xFF\xFB\x90\x64", 4), SoundKind::Mp3},
        KindCase{"Aiff",
                 std::string("FORM\x00\x00\x10\x00"
                             "AIFF",
                             12),
                 SoundKind::Aiff},
        KindCase{"Aifc",
                 std::string("FORM\x00\x00\x10\x00"
                             "AIFC",
                             12),
                 SoundKind::Aiff},
        KindCase{"Au", std::string(".snd\x00\x00\x00\x18", 8), SoundKind::Other},
        KindCase{"Rf64", std::string("RF64\xFF\xFF\xFF\xFFWAVE", 12), SoundKind::Other},
        KindCase{"RiffOfAnotherKind", std::string("RIFF\x24\x10\x00\x00AVI ", 12), SoundKind::None},
        KindCase{"ReservedMpegVersion", std::string("\xFF\xEB\x90\x64", 4), SoundKind::None},
        KindCase{"Zeros", std::string(12, '\0'), SoundKind::None}),
    [](const ::testing::TestParamInfo<KindCase>& row) { return std::string(row.param.name); });

TEST(WavLayoutTest, OtherFirstChunkIsJudgedByTheBytesAtTheOffsets) {
    // A 24-byte JUNK chunk first, so "fmt " starts at byte 44: bytes 20 to
    // 35 are the chunk's zero padding, which reads as no channels.
    Header padded{};
    std::memcpy(padded.data(), "RIFF\x00\x10\x00\x00WAVEJUNK\x18\x00\x00\x00", 20);
    expectVerdict(checkWavHeader(padded), {false, kStereo, ""});

    // A LIST chunk first whose text happens to put the right bytes there.
    Header list = wavHeader({});
    std::memcpy(list.data() + 12, "LIST\x20\x00\x00\x00", 8);
    std::memcpy(list.data() + 36, "ICMT\x04\x00\x00\x00", 8);
    expectVerdict(checkWavHeader(list), kAccepted);
}

// Sounds and other files as common tools write them.
struct SampleCase {
    const char* name;
    const char* file;
    Shown expected;
};

// The row's label, as the test listing shows it.
void PrintTo(const SampleCase& row, std::ostream* out) {
    *out << row.name;
}

std::string sample(const char* file) {
    return std::string(TAVRIN_TEST_DATA) + "/media/" + file;
}

class WavSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(WavSampleTest, GivesItsVerdict) {
    expectVerdict(checkWavFile(sample(GetParam().file)), GetParam().expected);
}

const SampleCase kSamples[] = {
    {"SoxMono8Bits22050", "sox-mono-8-bit-22050.wav", kAccepted},
    {"SoxStereo16Bits44100", "sox-stereo-16-bit-44100.wav", {false, kStereo, ""}},
    {"SoxMono16Bits22050", "sox-mono-16-bit-22050.wav", {false, kBits, "bps:16"}},
    {"SoxMono8Bits44100", "sox-mono-8-bit-44100.wav", {false, kRate, "bitrate:44100"}},
    {"SoxMuLaw22050", "sox-mono-u-law-22050.wav", {false, kNotPcm, ""}},
    {"SoxImaAdpcm22050", "sox-mono-ima-adpcm-22050.wav", {false, kBits, "bps:4"}},
    // Its 16-colour palette puts 247 where a WAV's channels are: no reason
    // to call it a stereo WAV.
    {"PictureIsNoSound", "imagemagick-256-colours-64.pcx", {false, kNotWav, ""}},
};
INSTANTIATE_TEST_SUITE_P(Samples, WavSampleTest, ::testing::ValuesIn(kSamples),
                         caseName<WavSampleTest::ParamType>);

TEST(WavFileTest, ReadsOnlyTheHeader) {
    tavrin::testing::TempDir dir;
    const Header header = wavHeader({});
    const std::string bytes(header.begin(), header.end());
    tavrin::testing::writeFile(dir / "bare.wav", bytes);
    tavrin::testing::writeFile(dir / "long.wav", bytes + std::string(4096, '\x80'));

    expectVerdict(checkWavFile((dir / "bare.wav").string()), kAccepted);
    expectVerdict(checkWavFile((dir / "long.wav").string()), kAccepted);
}

// The dialog may hand over the name in another case, with Windows separators.
TEST(WavFileTest, FindsTheFileAsTheGameSystemWould) {
    tavrin::testing::TempDir dir;
    const Header header = wavHeader({.bitsPerSample = 16});
    tavrin::testing::writeFile(dir / "Sounds" / "hola.wav",
                               std::string(header.begin(), header.end()));

    expectVerdict(checkWavFile(dir.str() + "\\SOUNDS\\Hola.WAV"), {false, kBits, "bps:16"});
}

} // namespace
} // namespace tavrin::media
