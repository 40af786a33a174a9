// The user's words for the core's verdicts, as both front-ends show them.

#include "wording/MediaText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tavrin {
namespace {

// Names each row of a table after its case.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& row) {
    return row.param.name;
}

struct PcxCase {
    const char* name;
    media::PcxProblem problem;
    const char* text;
};

void PrintTo(const PcxCase& row, std::ostream* out) {
    *out << row.name;
}

class PcxProblemWords : public ::testing::TestWithParam<PcxCase> {};

TEST_P(PcxProblemWords, AreTheBoxesText) {
    EXPECT_EQ(pcxProblemText(GetParam().problem), GetParam().text);
}

using media::PcxProblem;
INSTANTIATE_TEST_SUITE_P(
    Problems, PcxProblemWords,
    ::testing::Values(
        PcxCase{"NotPcx", PcxProblem::NotPcx, "Error: el archivo indicado no es un PCX válido!"},
        PcxCase{"WrongVersion", PcxProblem::WrongVersion, "Error: versión incorrecta de PCX!"},
        PcxCase{"TwentyFourBit", PcxProblem::TwentyFourBit,
                "Error: imágenes de 24 bits no son válidas!"},
        PcxCase{"SixteenColours", PcxProblem::SixteenColours,
                "Error: imágenes de 16 colores no son válidas!"},
        PcxCase{"TwoColours", PcxProblem::TwoColours,
                "Error: imágenes de 2 colores no son válidas!"},
        PcxCase{"NotSquare", PcxProblem::NotSquare,
                "Error: tamaño incorrecto, la imagen debe ser cuadrada."},
        PcxCase{"WrongSize", PcxProblem::WrongSize,
                "Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256"}),
    caseName<PcxCase>);

TEST(PcxProblemWords, OneBoxForEachProblemInItsOrder) {
    EXPECT_EQ(pcxProblemTexts({}), std::vector<std::string>{});
    EXPECT_EQ(pcxProblemTexts({PcxProblem::TwoColours, PcxProblem::WrongSize}),
              (std::vector<std::string>{
                  "Error: imágenes de 2 colores no son válidas!",
                  "Error: la imagen no tiene un tamaño válido, ha de ser 64, 128 o 256"}));
}

struct WavCase {
    const char* name;
    media::WavVerdict verdict;
    const char* text;
    const char* memoLine;
};

void PrintTo(const WavCase& row, std::ostream* out) {
    *out << row.name;
}

class WavProblemWords : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavProblemWords, AreTheBoxesTextAndTheMemoLine) {
    EXPECT_EQ(wavProblemText(GetParam().verdict.problem), GetParam().text);
    EXPECT_EQ(wavMemoLine(GetParam().verdict), GetParam().memoLine);
}

using media::WavProblem;
// The rate and the sample size show only beside their own problem.
INSTANTIATE_TEST_SUITE_P(
    Problems, WavProblemWords,
    ::testing::Values(
        WavCase{"Accepted", {WavProblem::None, 22050, 8}, "", ""},
        WavCase{"Stereo", {WavProblem::Stereo, 44100, 16}, "Error: no se admiten wavs stereo!", ""},
        WavCase{"WrongSampleRate",
                {WavProblem::WrongSampleRate, 22051, 16},
                "Error: el sample rate ha de ser de 22kHz!",
                "bitrate:22051"},
        WavCase{"LargestSampleRate",
                {WavProblem::WrongSampleRate, 4294967295u, 8},
                "Error: el sample rate ha de ser de 22kHz!",
                "bitrate:4294967295"},
        WavCase{"WrongSampleSize",
                {WavProblem::WrongSampleSize, 48000, 16},
                "Error: el wav ha de tener 8 bits por sample!",
                "bps:16"},
        WavCase{"NotPcm",
                {WavProblem::NotPcm, 11025, 4},
                "Error: formato de wav no válido, ha de ser pcm!",
                ""}),
    caseName<WavCase>);

} // namespace
} // namespace tavrin
