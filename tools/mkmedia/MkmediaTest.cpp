// The demo media must be what the wizard asks the user for, or the demo
// cannot get past step 2: a 256-colour PCX of 128 x 128 and a mono 8-bit
// 22050 Hz PCM WAV. The files are decoded here independently of the writers.

#include "media/PcxWriter.h"
#include "tools/mkmedia/Greeting.h"
#include "tools/mkmedia/LogoPicture.h"
#include "tools/mkmedia/WavWriter.h"
#include "tools/ucc/DefaultConfig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::mkmedia {
namespace {

// The cast keeps bytes from 0x80 up from turning negative where char is signed; at() throws past
// the end, which fails the test.
unsigned byteAt(const std::string& bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes.at(offset));
}

// Low byte first: 0x80 0x00 reads as 128.
unsigned word16(const std::string& bytes, std::size_t offset) {
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

// Low word first: 0x33 0x81 0x00 0x00 reads as 33075.
unsigned long word32(const std::string& bytes, std::size_t offset) {
    return word16(bytes, offset) | (static_cast<unsigned long>(word16(bytes, offset + 2)) << 16);
}

// Decodes the image data of an 8-bit one-plane PCX, scan line by scan line;
// fails the test when a run crosses a line or the data ends early.
std::vector<std::uint8_t> decodePcx(const std::string& file, int width, int height) {
    // Taken from the header rather than from width, since a stored line may carry a padding byte.
    const unsigned bytesPerLine = word16(file, 66);
    std::vector<std::uint8_t> pixels;
    std::size_t at = 128;
    for (int y = 0; y < height; ++y) {
        std::vector<std::uint8_t> line;
        while (line.size() < bytesPerLine) {
            const unsigned byte = byteAt(file, at++);
            unsigned count = 1;
            unsigned value = byte;
            // Both top bits set mark a count in the low six bits, with the value in the next byte:
            // 0xC3 0x05 gives three fives. A single value of 0xC0 or more therefore needs a count
            // byte of its own.
            if ((byte & 0xC0) == 0xC0) {
                count = byte & 0x3F;
                value = byteAt(file, at++);
            }
            line.insert(line.end(), count, static_cast<std::uint8_t>(value));
        }
        // The loop stops at or past the line's length, so a run that crosses the end leaves the
        // line too long.
        EXPECT_EQ(line.size(), bytesPerLine) << "a run crosses the end of line " << y;
        // Copies width pixels only, which drops the padding byte.
        pixels.insert(pixels.end(), line.begin(), line.begin() + width);
    }
    // After the last line, at stands on the marker byte; 256 entries of three bytes must then end
    // the file.
    EXPECT_EQ(byteAt(file, at), 12u) << "the palette must follow the image data";
    EXPECT_EQ(file.size(), at + 1 + 768);
    return pixels;
}

TEST(DemoLogo, IsA128SquareVersion5PcxIn256ColoursThatDecodesToThePicture) {
    const IndexedPicture picture = drawLogo(128);
    const std::string file = encodePcx(picture);

    EXPECT_EQ(byteAt(file, 0), 10u);
    EXPECT_EQ(byteAt(file, 1), 5u);
    EXPECT_EQ(byteAt(file, 2), 1u);
    EXPECT_EQ(byteAt(file, 3), 8u);
    EXPECT_EQ(word16(file, 4), 0u);
    EXPECT_EQ(word16(file, 6), 0u);
    // The corners are inclusive, so 128 pixels end at 127.
    EXPECT_EQ(word16(file, 8), 127u);
    EXPECT_EQ(word16(file, 10), 127u);
    EXPECT_EQ(byteAt(file, 65), 1u);
    EXPECT_EQ(word16(file, 66), 128u);

    EXPECT_EQ(decodePcx(file, 128, 128), picture.pixels);
    const std::string palette = file.substr(file.size() - 768);
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        EXPECT_EQ(byteAt(palette, i * 3), picture.palette[i].r);
        EXPECT_EQ(byteAt(palette, i * 3 + 1), picture.palette[i].g);
        EXPECT_EQ(byteAt(palette, i * 3 + 2), picture.palette[i].b);
    }
}

TEST(DemoLogo, LeavesOnlyTheBackgroundAtIndexZeroSoTheMaskedTextureShowsTheEmblem) {
    const IndexedPicture picture = drawLogo(128);
    const auto at = [&](int x, int y) {
        return picture.pixels[static_cast<std::size_t>(y * 128 + x)];
    };
    EXPECT_EQ(at(0, 0), 0);
    EXPECT_EQ(at(127, 127), 0);
    EXPECT_NE(at(64, 64), 0);
    // The centre of this pixel lies about 0.867 from the middle, between the rim's radii 0.76 and
    // 0.88.
    EXPECT_NE(at(64, 8), 0) << "the rim reaches near the edge";
    // A picture, not a flat fill: many colours in use.
    std::vector<bool> used(256);
    for (std::uint8_t index : picture.pixels)
        used[index] = true;
    // Catches a palette reduction that collapses to a few entries.
    EXPECT_GT(std::count(used.begin(), used.end(), true), 100);
}

// One pixel row, which the test stores twice; its length must equal width.
struct RleCase {
    const char* name;
    int width;
    std::vector<std::uint8_t> row;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const RleCase& c, std::ostream* out) {
    *out << c.name;
}

class PcxRunLength : public ::testing::TestWithParam<RleCase> {};

// Lines of two rows each, so that a run carried over into the next line shows.
TEST_P(PcxRunLength, DecodesBackToTheSameRows) {
    const RleCase& c = GetParam();
    IndexedPicture picture;
    picture.width = c.width;
    picture.height = 2;
    picture.pixels = c.row;
    picture.pixels.insert(picture.pixels.end(), c.row.begin(), c.row.end());
    const std::string file = encodePcx(picture);
    // Stored lines have an even length: width 3 gives 4, width 64 stays 64.
    EXPECT_EQ(word16(file, 66), static_cast<unsigned>(c.width + c.width % 2));
    EXPECT_EQ(decodePcx(file, c.width, 2), picture.pixels);
}

std::vector<std::uint8_t> repeated(std::size_t count, std::uint8_t value) {
    return std::vector<std::uint8_t>(count, value);
}

// The cases sit around the limits of the format. A six-bit count holds at most 63, so 64 equal
// values need two runs and 130 need three; values from 0xC0 up must not be mistaken for counts,
// alone or in pairs.
INSTANTIATE_TEST_SUITE_P(
    Rows, PcxRunLength,
    ::testing::Values(RleCase{"SingleHighValues", 4, {0xC0, 0xFF, 0x01, 0xC1}},
                      RleCase{"RunOfExactly63", 63, repeated(63, 7)},
                      RleCase{"RunOf64SplitsInTwo", 64, repeated(64, 7)},
                      RleCase{"LongRunOfAHighValue", 130, repeated(130, 0xEE)},
                      RleCase{"OddWidthIsPadded", 3, {5, 5, 5}},
                      RleCase{"AlternatingValues", 6, {1, 2, 1, 2, 0xC3, 0xC3}}),
    [](const ::testing::TestParamInfo<RleCase>& row) { return std::string(row.param.name); });

TEST(DemoGreeting, IsACanonicalMono8Bit22050HzPcmWaveOfOneAndAHalfSeconds) {
    const std::vector<std::uint8_t> samples = synthesizeGreeting(1.5);
    const std::string file = encodeWav(samples, kGreetingRate);

    EXPECT_EQ(file.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
    EXPECT_EQ(word32(file, 4), file.size() - 8);
    EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(word32(file, 16), 16u);
    EXPECT_EQ(word16(file, 20), 1u);
    EXPECT_EQ(word16(file, 22), 1u);
    EXPECT_EQ(word32(file, 24), 22050u);
    // Bytes per second equal the sample rate, as one mono 8-bit sample takes one byte.
    EXPECT_EQ(word32(file, 28), 22050u);
    EXPECT_EQ(word16(file, 32), 1u);
    EXPECT_EQ(word16(file, 34), 8u);
    EXPECT_EQ(file.substr(36, 4), "data");
    // 1.5 * 22050 = 33075, an odd number. The chunk size leaves out the padding byte, while the
    // file holds 44 + 33075 + 1 = 33120 bytes.
    EXPECT_EQ(word32(file, 40), 33075u);
    EXPECT_EQ(file.size() % 2, 0u) << "the odd data chunk is padded";
    EXPECT_EQ(file.substr(44, samples.size()), std::string(samples.begin(), samples.end()));
}

TEST(DemoGreeting, FadesInFromSilenceAndOutToSilenceAndIsAudibleBetween) {
    const std::vector<std::uint8_t> samples = synthesizeGreeting(1.5);
    ASSERT_EQ(samples.size(), 33075u);
    // 128 is silence in unsigned samples. The first sample has gain 0; the last lies one sample
    // before the end, where the fade leaves too little to round away from 128.
    EXPECT_EQ(samples.front(), 128);
    EXPECT_EQ(samples.back(), 128);
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    // Both limits lie 88 steps from 128, against the 108 or so that the scaling gives the loudest
    // point.
    EXPECT_LT(*low, 40);
    EXPECT_GT(*high, 216);
}

// Splits at CR LF pairs only, so a lone CR or LF stays inside its line for the caller to find. The
// closing pair adds no empty line, and text after the last pair fails the test.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the text must end with CR LF";
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(DemoConfiguration, HasCrLfLinesAndTheStockEditPackagesEndingWithTheWizardsAnchor) {
    const std::string text = ucc::defaultConfiguration();
    // A Linux installation's is the same text with LF line ends.
    std::string lineFeeds = text;
    std::erase(lineFeeds, '\r');
    EXPECT_EQ(ucc::defaultConfiguration(ucc::LineEnd::Lf), lineFeeds);
    const std::vector<std::string> lines = linesOf(text);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    for (const char* section : {"[Engine.Engine]", "[Engine.GameEngine]", "[Editor.EditorEngine]"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), section), 1) << section;

    std::vector<std::string> editPackages;
    std::string section;
    int serverPackages = 0;
    for (const std::string& line : lines) {
        if (line.starts_with('['))
            section = line;
        if (line.starts_with("EditPackages=")) {
            EXPECT_EQ(section, "[Editor.EditorEngine]");
            editPackages.push_back(line.substr(13));
        }
        if (section == "[Engine.GameEngine]" && line.starts_with("ServerPackages="))
            ++serverPackages;
    }
    const std::vector<std::string> stock{"Core",        "Engine",        "Editor", "UWindow",
                                         "Fire",        "IpDrv",         "UWeb",   "UBrowser",
                                         "UnrealShare", "UnrealI",       "UMenu",  "IpServer",
                                         "Botpack",     "UTServerAdmin", "UTMenu", "UTBrowser"};
    EXPECT_EQ(editPackages, stock);
    EXPECT_GE(serverPackages, 2);

    const auto anchor = std::find(lines.begin(), lines.end(), "EditPackages=UTBrowser");
    ASSERT_NE(anchor, lines.end());
    EXPECT_GE(lines.end() - anchor, 4) << "further lines follow the anchor";
}

} // namespace
} // namespace tavrin::mkmedia
