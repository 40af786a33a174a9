#include "media/PcxCheck.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "wording/MediaText.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavrin::media {
namespace {

// Names each row of a table after its case.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

const std::string kNotPcx = "Error: el archivo indicado no es un PCX válido!";
const std::string kVersion = "Error: versión incorrecta de PCX!";
const std::string k24Bits = "Error: imágenes de 24 bits no son válidas!";
const std::string k16Colours = "Error: imágenes de 16 colores no son válidas!";
const std::string k2Colours = "Error: imágenes de 2 colores no son válidas!";
const std::string kNotSquare = "Error: tamaño incorrecto, la imagen debe ser cuadrada.";
const std::string kBadEdge = "Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256";

using Messages = std::vector<std::string>;
using Header = std::array<unsigned char, kPcxHeaderSize>;

// The fields the check reads; the defaults make an accepted 64 x 64 picture
// of 256 colours.
struct PcxFields {
    unsigned manufacturer = 10;
    unsigned version = 5;
    unsigned bitsPerPixel = 8;
    unsigned planes = 1;
    std::uint16_t xmax = 63;
    std::uint16_t ymax = 63;
};

void put16(Header& header, std::size_t offset, std::uint16_t value) {
    header[offset] = static_cast<unsigned char>(value & 0xFF);
    header[offset + 1] = static_cast<unsigned char>(value >> 8);
}

// Every byte the check must not read is 0xFF, so reading a neighbouring
// field (the encoding, Xmin/Ymin, the palette) changes the verdict.
Header pcxHeader(const PcxFields& fields) {
    Header header;
    header.fill(0xFF);
    header[0] = static_cast<unsigned char>(fields.manufacturer);
    header[1] = static_cast<unsigned char>(fields.version);
    header[3] = static_cast<unsigned char>(fields.bitsPerPixel);
    header[65] = static_cast<unsigned char>(fields.planes);
    put16(header, 8, fields.xmax);
    put16(header, 10, fields.ymax);
    return header;
}

PcxFields edge(unsigned length) {
    const auto xmax = static_cast<std::uint16_t>(length - 1);
    return {.xmax = xmax, .ymax = xmax};
}

struct HeaderCase {
    const char* name;
    PcxFields fields;
    Messages expected;
};

// The row's label, as the test listing shows it.
void PrintTo(const HeaderCase& row, std::ostream* out) {
    *out << row.name;
}

class PcxHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PcxHeaderTest, EarnsExactlyItsMessagesInOrder) {
    const Header header = pcxHeader(GetParam().fields);
    EXPECT_EQ(pcxProblemTexts(checkPcxHeader(header)), GetParam().expected);
}

const HeaderCase kFormatCases[] = {
    {"Accepted256Colours", {.bitsPerPixel = 8, .planes = 1}, {}},
    {"Accepted4BitsOnePlane", {.bitsPerPixel = 4, .planes = 1}, {}},
    {"Accepted2BitsOnePlane", {.bitsPerPixel = 2, .planes = 1}, {}},
    {"Accepted8BitsFourPlanes", {.bitsPerPixel = 8, .planes = 4}, {}},
    {"Accepted1BitThreePlanes", {.bitsPerPixel = 1, .planes = 3}, {}},
    {"Accepted1BitTwoPlanes", {.bitsPerPixel = 1, .planes = 2}, {}},
    {"Accepted4BitsFourPlanes", {.bitsPerPixel = 4, .planes = 4}, {}},
    {"ManufacturerZero", {.manufacturer = 0}, {kNotPcx}},
    {"ManufacturerEleven", {.manufacturer = 11}, {kNotPcx}},
    {"ManufacturerTenWithHighBit", {.manufacturer = 0x8A}, {kNotPcx}},
    {"NotPcxHidesBadVersion", {.manufacturer = 'B', .version = 'M'}, {kNotPcx}},
    {"NotPcxHides24Bits", {.manufacturer = 0, .bitsPerPixel = 8, .planes = 3}, {kNotPcx}},
    {"Version0", {.version = 0}, {kVersion}},
    {"Version2", {.version = 2}, {kVersion}},
    {"Version3", {.version = 3}, {kVersion}},
    {"Version4", {.version = 4}, {kVersion}},
    {"Version6", {.version = 6}, {kVersion}},
    {"BadVersionHides16Colours", {.version = 3, .bitsPerPixel = 1, .planes = 4}, {kVersion}},
    {"TrueColour", {.bitsPerPixel = 8, .planes = 3}, {k24Bits}},
    {"SixteenColours", {.bitsPerPixel = 1, .planes = 4}, {k16Colours}},
    {"TwoColours", {.bitsPerPixel = 1, .planes = 1}, {k2Colours}},
};
INSTANTIATE_TEST_SUITE_P(Format, PcxHeaderTest, ::testing::ValuesIn(kFormatCases),
                         caseName<PcxHeaderTest::ParamType>);

const HeaderCase kSizeCases[] = {
    {"Edge64", edge(64), {}},
    {"Edge128", edge(128), {}},
    {"Edge256", edge(256), {}},
    {"Edge1", edge(1), {kBadEdge}},
    {"Edge63", edge(63), {kBadEdge}},
    {"Edge65", edge(65), {kBadEdge}},
    {"Edge100", edge(100), {kBadEdge}},
    {"Edge127", edge(127), {kBadEdge}},
    {"Edge129", edge(129), {kBadEdge}},
    {"Edge255", edge(255), {kBadEdge}},
    {"Edge257", edge(257), {kBadEdge}},
    {"Edge512", edge(512), {kBadEdge}},
    // Low byte 0x3F as for 64: only a reader that drops the high byte takes it.
    {"Edge320", edge(320), {kBadEdge}},
    // Xmax + 1 must not wrap round to 0 or be taken modulo anything.
    {"Edge65536", edge(65536), {kBadEdge}},
    {"Wide128x64", {.xmax = 127, .ymax = 63}, {kNotSquare}},
    {"Tall64x128", {.xmax = 63, .ymax = 127}, {kNotSquare}},
    {"Wide256x255", {.xmax = 255, .ymax = 254}, {kNotSquare}},
    {"SameLowByte64x320", {.xmax = 63, .ymax = 319}, {kNotSquare}},
    // Neither side valid: the square rule comes first and is the only one.
    {"NotSquareHidesBadEdge", {.xmax = 99, .ymax = 49}, {kNotSquare}},
};
INSTANTIATE_TEST_SUITE_P(Size, PcxHeaderTest, ::testing::ValuesIn(kSizeCases),
                         caseName<PcxHeaderTest::ParamType>);

const HeaderCase kBothCases[] = {
    {"NotPcxAndBadEdge", {.manufacturer = 0, .xmax = 99, .ymax = 99}, {kNotPcx, kBadEdge}},
    {"NotPcxAndNotSquare",
     {.manufacturer = 0x89, .version = 'P', .xmax = 127, .ymax = 63},
     {kNotPcx, kNotSquare}},
    {"BadVersionAndNotSquare", {.version = 4, .xmax = 255, .ymax = 127}, {kVersion, kNotSquare}},
    {"BadVersionAndBadEdge", {.version = 2, .xmax = 511, .ymax = 511}, {kVersion, kBadEdge}},
    {"TrueColour128x64",
     {.bitsPerPixel = 8, .planes = 3, .xmax = 127, .ymax = 63},
     {k24Bits, kNotSquare}},
    {"SixteenColours100",
     {.bitsPerPixel = 1, .planes = 4, .xmax = 99, .ymax = 99},
     {k16Colours, kBadEdge}},
    {"TwoColours512",
     {.bitsPerPixel = 1, .planes = 1, .xmax = 511, .ymax = 511},
     {k2Colours, kBadEdge}},
};
INSTANTIATE_TEST_SUITE_P(FormatAndSize, PcxHeaderTest, ::testing::ValuesIn(kBothCases),
                         caseName<PcxHeaderTest::ParamType>);

// The verdict itself: the problems by name, format first, then size.
TEST(PcxVerdictTest, NamesEachProblemInOrder) {
    EXPECT_EQ(checkPcxHeader(pcxHeader({})), PcxProblems{});
    EXPECT_EQ(checkPcxHeader(pcxHeader({.manufacturer = 0, .xmax = 99, .ymax = 99})),
              (PcxProblems{PcxProblem::NotPcx, PcxProblem::WrongSize}));
    EXPECT_EQ(checkPcxHeader(pcxHeader({.version = 4, .xmax = 255, .ymax = 127})),
              (PcxProblems{PcxProblem::WrongVersion, PcxProblem::NotSquare}));
    EXPECT_EQ(checkPcxHeader(pcxHeader({.bitsPerPixel = 8, .planes = 3})),
              PcxProblems{PcxProblem::TwentyFourBit});
    EXPECT_EQ(checkPcxHeader(pcxHeader({.bitsPerPixel = 1, .planes = 4})),
              PcxProblems{PcxProblem::SixteenColours});
    EXPECT_EQ(checkPcxHeader(pcxHeader({.bitsPerPixel = 1, .planes = 1})),
              PcxProblems{PcxProblem::TwoColours});
}

// Pictures and other files as common tools write them.
struct SampleCase {
    const char* name;
    const char* file;
    Messages expected;
};

// The row's label, as the test listing shows it.
void PrintTo(const SampleCase& row, std::ostream* out) {
    *out << row.name;
}

std::string sample(const char* file) {
    return std::string(TAVRIN_TEST_DATA) + "/media/" + file;
}

class PcxSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(PcxSampleTest, EarnsExactlyItsMessagesInOrder) {
    EXPECT_EQ(pcxProblemTexts(checkPcxFile(sample(GetParam().file))), GetParam().expected);
}

const SampleCase kSamples[] = {
    {"ImageMagick256Colours64", "imagemagick-256-colours-64.pcx", {}},
    {"ImageMagick256Colours100", "imagemagick-256-colours-100.pcx", {kBadEdge}},
    {"ImageMagick24Bits128x64", "imagemagick-24-bit-128x64.pcx", {k24Bits, kNotSquare}},
    {"Netpbm16Colours64", "netpbm-16-colours-64.pcx", {k16Colours}},
    {"NetpbmPacked4Bits128", "netpbm-packed-4-bit-128.pcx", {}},
    {"Netpbm2Colours256", "netpbm-2-colours-256.pcx", {k2Colours}},
    // "WAVE" at bytes 8 to 11 reads as two different sides.
    {"SoundIsNoPicture", "sox-mono-8-bit-22050.wav", {kNotPcx, kNotSquare}},
};
INSTANTIATE_TEST_SUITE_P(Samples, PcxSampleTest, ::testing::ValuesIn(kSamples),
                         caseName<PcxSampleTest::ParamType>);

// Only the header is read: a file that ends right after it is judged, and so
// is one whose data would make no sense.
TEST(PcxFileTest, ReadsOnlyTheHeader) {
    tavrin::testing::TempDir dir;
    const Header header = pcxHeader(edge(128));
    const std::string bytes(header.begin(), header.end());
    tavrin::testing::writeFile(dir / "bare.pcx", bytes);
    tavrin::testing::writeFile(dir / "junk.pcx", bytes + std::string(5000, '\x0C'));

    EXPECT_EQ(checkPcxFile((dir / "bare.pcx").string()), PcxProblems{});
    EXPECT_EQ(checkPcxFile((dir / "junk.pcx").string()), PcxProblems{});
}

// The dialog may hand over the name in another case, with Windows separators.
TEST(PcxFileTest, FindsTheFileAsTheGameSystemWould) {
    tavrin::testing::TempDir dir;
    const Header header = pcxHeader({.bitsPerPixel = 8, .planes = 3});
    tavrin::testing::writeFile(dir / "Textures" / "logo.pcx",
                               std::string(header.begin(), header.end()));

    EXPECT_EQ(pcxProblemTexts(checkPcxFile(dir.str() + "\\TEXTURES\\Logo.PCX")), Messages{k24Bits});
}

} // namespace
} // namespace tavrin::media
