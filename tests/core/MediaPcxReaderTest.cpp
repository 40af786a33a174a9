// The PCX reader against files other programs wrote (their pixels as Netpbm's
// pcxtoppm decodes them), against the program's own writer in every layout,
// and against files that are no picture or end too soon.
#include "media/PcxReader.h"
#include "media/PcxWriter.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tavrin::media {
namespace {

template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

std::optional<RgbaPicture> decode(const std::string& bytes) {
    return decodePcx(std::span<const unsigned char>(
        reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

Rgba pixelAt(const RgbaPicture& picture, int x, int y) {
    const std::uint8_t* p = picture.pixels.data() + picture.offset(x, y);
    return {p[0], p[1], p[2], p[3]};
}

struct Sample {
    int x, y;
    Rgba colour;
};

struct SampleFile {
    const char* name;
    const char* file;
    int width, height;
    std::vector<Sample> samples;
};

void PrintTo(const SampleFile& c, std::ostream* out) {
    *out << c.name;
}

class PcxReaderSamples : public ::testing::TestWithParam<SampleFile> {};

TEST_P(PcxReaderSamples, GivesThePixelsOtherReadersSee) {
    const SampleFile& c = GetParam();
    const std::optional<RgbaPicture> picture =
        decode(testing::readFile(std::string(TAVRIN_TEST_DATA) + "/media/" + c.file));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    ASSERT_EQ(picture->pixels.size(), static_cast<std::size_t>(c.width * c.height * 4));
    for (const Sample& s : c.samples)
        EXPECT_EQ(pixelAt(*picture, s.x, s.y), s.colour) << "at " << s.x << ", " << s.y;
}

// The colours are pcxtoppm's; in the 256-colour pictures palette index 0 is
// the top row's red, which the game leaves out, so it comes see-through.
INSTANTIATE_TEST_SUITE_P(Files, PcxReaderSamples,
                         ::testing::Values(SampleFile{"TrueColour24Bit",
                                                      "imagemagick-24-bit-128x64.pcx",
                                                      128,
                                                      64,
                                                      {{0, 0, {255, 0, 0, 255}},
                                                       {64, 32, {125, 0, 130, 255}},
                                                       {42, 16, {190, 0, 65, 255}},
                                                       {127, 63, {0, 0, 255, 255}}}},
                                           SampleFile{"Colours256IndexZeroSeeThrough",
                                                      "imagemagick-256-colours-64.pcx",
                                                      64,
                                                      64,
                                                      {{0, 0, {255, 0, 0, 0}},
                                                       {63, 0, {255, 0, 0, 0}},
                                                       {32, 32, {125, 0, 130, 255}},
                                                       {21, 16, {190, 0, 65, 255}},
                                                       {63, 63, {0, 0, 255, 255}}}},
                                           SampleFile{"Colours256OddSize",
                                                      "imagemagick-256-colours-100.pcx",
                                                      100,
                                                      100,
                                                      {{50, 50, {126, 0, 129, 255}},
                                                       {33, 25, {191, 0, 64, 255}},
                                                       {99, 99, {0, 0, 255, 255}}}},
                                           SampleFile{"Colours16InFourPlanes",
                                                      "netpbm-16-colours-64.pcx",
                                                      64,
                                                      64,
                                                      {{0, 0, {249, 0, 6, 255}},
                                                       {32, 32, {111, 0, 144, 255}},
                                                       {21, 16, {176, 0, 79, 255}},
                                                       {63, 63, {6, 0, 249, 255}}}},
                                           SampleFile{"Packed4Bit",
                                                      "netpbm-packed-4-bit-128.pcx",
                                                      128,
                                                      128,
                                                      {{0, 0, {248, 252, 0, 255}},
                                                       {64, 64, {111, 184, 0, 255}},
                                                       {42, 32, {176, 215, 0, 255}},
                                                       {127, 127, {15, 135, 0, 255}}}},
                                           SampleFile{"TwoColours",
                                                      "netpbm-2-colours-256.pcx",
                                                      256,
                                                      256,
                                                      {{0, 0, {255, 255, 255, 255}},
                                                       {63, 63, {255, 255, 255, 255}},
                                                       {64, 64, {0, 0, 0, 255}},
                                                       {191, 191, {0, 0, 0, 255}},
                                                       {192, 192, {255, 255, 255, 255}}}}),
                         caseName<SampleFile>);

struct WriterLayout {
    const char* name;
    int bitsPerPixel;
    int planes;
    int width;
};

void PrintTo(const WriterLayout& c, std::ostream* out) {
    *out << c.name;
}

class PcxReaderWriterLayouts : public ::testing::TestWithParam<WriterLayout> {};

// The test pictures are diagonal stripes of index (x / 8 + y) & 255 in a
// palette of (i, i, 255 - i); fewer bits keep the index's low bits, and the
// header's 16 colours are the palette's first.
TEST_P(PcxReaderWriterLayouts, ReadsBackWhatTheWriterWrote) {
    const WriterLayout& c = GetParam();
    constexpr int height = 21;
    const std::optional<RgbaPicture> picture =
        decode(testing::pcxBytes(c.width, height, c.bitsPerPixel, c.planes));
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, c.width);
    ASSERT_EQ(picture->height, height);
    const int bits = c.bitsPerPixel == 8 ? 8 : c.bitsPerPixel * c.planes;
    const bool gameForm = c.bitsPerPixel == 8 && c.planes == 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            const int index = ((x / 8 + y) & 0xFF) & ((1 << bits) - 1);
            const Rgba expected{index, index, 255 - index, gameForm && index == 0 ? 0 : 255};
            ASSERT_EQ(pixelAt(*picture, x, y), expected) << "at " << x << ", " << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PcxReaderWriterLayouts,
    ::testing::Values(WriterLayout{"Colours256", 8, 1, 67}, WriterLayout{"TrueColour", 8, 3, 67},
                      WriterLayout{"Planes4Of1Bit", 1, 4, 67},
                      WriterLayout{"Planes2Of1Bit", 1, 2, 13}, WriterLayout{"Packed4Bit", 4, 1, 67},
                      WriterLayout{"Packed2Bit", 2, 1, 13}, WriterLayout{"OneBit", 1, 1, 67}),
    caseName<WriterLayout>);

std::string withByte(std::string bytes, std::size_t at, unsigned char value) {
    bytes[at] = static_cast<char>(value);
    return bytes;
}

std::string withWord(std::string bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
    return bytes;
}

struct Refused {
    const char* name;
    std::string bytes;
};

void PrintTo(const Refused& c, std::ostream* out) {
    *out << c.name;
}

class PcxReaderRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(PcxReaderRefuses, WhatIsNoPictureOrEndsTooSoon) {
    EXPECT_FALSE(decode(GetParam().bytes).has_value());
}

const std::string kGood = testing::pcxBytes(64, 64);

INSTANTIATE_TEST_SUITE_P(
    Files, PcxReaderRefuses,
    ::testing::Values(Refused{"ShorterThanTheHeader", kGood.substr(0, 127)},
                      Refused{"HeaderAlone", kGood.substr(0, 128)},
                      Refused{"CutInThePixels", kGood.substr(0, 128 + 200)},
                      Refused{"NotZSoft", withByte(kGood, 0, 0x89)},
                      Refused{"UnknownEncoding", withByte(kGood, 2, 2)},
                      Refused{"EightBitsInTwoPlanes", withByte(kGood, 65, 2)},
                      Refused{"ThreeBits", withByte(kGood, 3, 3)},
                      Refused{"OneBitInNoPlane", withByte(withByte(kGood, 3, 1), 65, 0)},
                      Refused{"EndBeforeStart", withWord(kGood, 4, 70)},
                      Refused{"LinesTooShortForTheWidth", withWord(kGood, 66, 32)},
                      Refused{"MorePixelsThanAllowed",
                              withWord(withWord(withWord(kGood, 8, 9000), 10, 9000), 66, 9002)},
                      Refused{"MorePixelsThanItsBytesCanHold",
                              withWord(withWord(withWord(kGood, 8, 4000), 10, 4000), 66, 4002)}),
    caseName<Refused>);

struct DeclaredSize {
    const char* name;
    std::string header;
    std::optional<PictureRefusal> refusal;
};

void PrintTo(const DeclaredSize& c, std::ostream* out) {
    *out << c.name;
}

class PcxSizeRefusal : public ::testing::TestWithParam<DeclaredSize> {};

// The header alone decides, before the file is read whole; what it refuses
// is never decoded.
TEST_P(PcxSizeRefusal, JudgesTheHeadersSize) {
    const DeclaredSize& c = GetParam();
    const std::span<const unsigned char, kPcxHeaderSize> header(
        reinterpret_cast<const unsigned char*>(c.header.data()), kPcxHeaderSize);
    EXPECT_EQ(pcxSizeRefusal(header), c.refusal);
    if (c.refusal) {
        EXPECT_FALSE(decode(c.header + std::string(1 << 16, '\xC0')).has_value());
    }
}

std::string sized(unsigned width, unsigned height, unsigned planes = 1) {
    return withByte(
        withWord(withWord(withWord(kGood.substr(0, 128), 8, width - 1), 10, height - 1), 66, width),
        65, static_cast<unsigned char>(planes));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PcxSizeRefusal,
    ::testing::Values(
        DeclaredSize{"Logo", sized(256, 256), std::nullopt},
        DeclaredSize{"AtTheMostPixels", sized(8192, 8192), std::nullopt},
        DeclaredSize{"LongestSide", sized(16384, 16), std::nullopt},
        DeclaredSize{"SideTooLong", sized(16385, 16), PictureRefusal::SideTooLarge},
        DeclaredSize{"AsLongAsAHeaderGoes", sized(65535, 65535), PictureRefusal::SideTooLarge},
        DeclaredSize{"TooManyPixels", sized(16384, 16384), PictureRefusal::TooManyPixels},
        DeclaredSize{"TooManyPixelsInFourPlanes", sized(9000, 8000, 4),
                     PictureRefusal::TooManyPixels},
        DeclaredSize{"NotAPcx", withByte(sized(65535, 65535), 0, 0x89), std::nullopt}),
    caseName<DeclaredSize>);

TEST(PcxReader, TakesAnUnencodedPictureAndOneWithoutItsPalette) {
    // Not run-length encoded: the bytes of the pixels as they are.
    std::string raw(128, '\0');
    raw[0] = 10;
    raw[1] = 5;
    raw[3] = 8;
    raw[8] = 2; // 3 x 1
    raw[65] = 1;
    raw[66] = 4;
    raw += std::string("\xC1\x00\x7F\x00", 4);
    std::optional<RgbaPicture> picture = decode(raw);
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->width, 3);
    // No palette at the end: shades of grey; index 0 still see-through.
    EXPECT_EQ(pixelAt(*picture, 0, 0), (Rgba{0xC1, 0xC1, 0xC1, 255}));
    EXPECT_EQ(pixelAt(*picture, 1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixelAt(*picture, 2, 0), (Rgba{0x7F, 0x7F, 0x7F, 255}));
}

// A header may claim lines far longer than its pixels need: the padding is
// read past and the picture comes out the same, with memory for its pixels
// only (4 planes of 65535 bytes a line would otherwise ask for 4 GB in a
// picture of 8192 lines).
TEST(PcxReader, ReadsPastAClaimedPaddingItDoesNotHold) {
    std::string header(128, '\0');
    header[0] = 10;
    header[1] = 5;
    header[2] = 1;
    header[3] = 8;
    header[8] = 1; // 2 x 2
    header[10] = 1;
    header[65] = 4;
    header = withWord(header, 66, 65535);
    // Each plane's line: its two pixels, then the padding in runs of 63.
    std::string data;
    for (int line = 0; line < 2 * 4; ++line) {
        const auto value = static_cast<char>(0x10 * (line + 1));
        data += std::string{'\xC2', value};
        for (std::size_t left = 65535 - 2; left > 0;) {
            const std::size_t run = std::min<std::size_t>(left, 63);
            data += static_cast<char>(0xC0 | run);
            data += '\0';
            left -= run;
        }
    }
    const std::optional<RgbaPicture> picture = decode(header + data);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(pixelAt(*picture, 1, 0), (Rgba{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(pixelAt(*picture, 0, 1), (Rgba{0x50, 0x60, 0x70, static_cast<std::uint8_t>(0x80)}));
}

} // namespace
} // namespace tavrin::media
