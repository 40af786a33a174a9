#include "build/ConfigPatch.h"
#include "platform/IoFailure.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavrin::build::ConfigPatcher;
using tavrin::build::writePatchedCopy;
using tavrin::platform::IoFailure;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

const std::string kEof(1, '\x1a');

std::string patchWhole(const std::string& input, const std::string& name = "milogo") {
    ConfigPatcher patcher(name);
    std::string out;
    patcher.feed(input, out);
    patcher.finish(out);
    return out;
}

// Feeds `input` cut at `cuts` (ascending positions), with an empty chunk
// between every two, as a reader may deliver it.
std::string patchInPieces(const std::string& input, const std::vector<std::size_t>& cuts) {
    ConfigPatcher patcher("milogo");
    std::string out;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        patcher.feed(std::string_view(input).substr(from, cut - from), out);
        patcher.feed({}, out);
        from = cut;
    }
    patcher.feed(std::string_view(input).substr(from), out);
    patcher.finish(out);
    return out;
}

// Large outputs are compared by their first difference, not printed whole.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(diff.first - actual.begin());
    return ::testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size() << ", first difference at "
           << at << ": got \"" << actual.substr(at, 40) << "\", expected \""
           << expected.substr(at, 40) << "\"";
}

struct PatchCase {
    const char* label;
    std::string input;
    std::string expected;
};

void PrintTo(const PatchCase& c, std::ostream* out) {
    *out << c.label;
}

class ConfigPatchTable : public ::testing::TestWithParam<PatchCase> {};

TEST_P(ConfigPatchTable, WritesTheExpectedBytes) {
    EXPECT_EQ(patchWhole(GetParam().input), GetParam().expected);
}

// The same bytes must come out however the reader happens to cut the input:
// a CR at the end of one chunk with its LF at the start of the next, an
// anchor split in two, a byte 26 at a chunk's start.
TEST_P(ConfigPatchTable, GivesTheSameBytesForEveryCutOfTheInput) {
    const std::string& input = GetParam().input;
    const std::string& expected = GetParam().expected;
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < input.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(patchInPieces(input, everyByte), expected) << "one byte at a time";
    for (std::size_t i = 0; i <= input.size(); ++i) {
        for (std::size_t j = i; j <= input.size(); ++j)
            ASSERT_EQ(patchInPieces(input, {i, j}), expected) << "cut at " << i << " and " << j;
    }
}

const std::string kAnchor = "EditPackages=UTBrowser";
const std::string kPackage = "EditPackages=milogo";
const std::string kInserted = kPackage + "\r\n";

// Lines end as the game reads them, at CR LF, CR or LF, and each keeps its
// own end; the package line ends as its anchor does.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConfigPatchTable,
    ::testing::Values(
        PatchCase{"Empty", "", ""},
        PatchCase{"CrLfLinesUnchanged", "[Engine]\r\nA=1\r\n\r\nB=2\r\n",
                  "[Engine]\r\nA=1\r\n\r\nB=2\r\n"},
        PatchCase{"LfLinesUnchanged", "[Engine]\nA=1\n\nB=2\n", "[Engine]\nA=1\n\nB=2\n"},
        PatchCase{"CrLinesUnchanged", "[Engine]\rA=1\r\rB=2\r", "[Engine]\rA=1\r\rB=2\r"},
        PatchCase{"MixedEndsUnchanged", "a\r\r\nb\n\rc\r\n", "a\r\r\nb\n\rc\r\n"},
        PatchCase{"LastLineWithoutLineEnd", "[Engine]\r\nA=1", "[Engine]\r\nA=1"},
        PatchCase{"OnlyLineEnds", "\r\n\r\r\n\n", "\r\n\r\r\n\n"},
        PatchCase{"EofMidLine", "A=1\r\nB=2" + kEof + "C=3\r\nD=4\r\n", "A=1\r\nB=2"},
        PatchCase{"EofAtLineStart", "A=1\n" + kEof + "B=2\n", "A=1\n"},
        PatchCase{"EofFirst", kEof + "A=1\r\n", ""},
        PatchCase{"EofAfterCr", "A=1\r" + kEof + "\nB", "A=1\r"},
        PatchCase{"Anchor",
                  "[Editor.EditorEngine]\r\nEditPackages=Core\r\n" + kAnchor +
                      "\r\nEditPackages=UTServerAdmin\r\n",
                  "[Editor.EditorEngine]\r\nEditPackages=Core\r\n" + kAnchor + "\r\n" + kInserted +
                      "EditPackages=UTServerAdmin\r\n"},
        PatchCase{"AnchorInLfLines",
                  "[Editor.EditorEngine]\nEditPackages=Core\n" + kAnchor + "\nEditPackages=X\n",
                  "[Editor.EditorEngine]\nEditPackages=Core\n" + kAnchor + "\n" + kPackage +
                      "\nEditPackages=X\n"},
        PatchCase{"AnchorEndedByCr", kAnchor + "\rX=1", kAnchor + "\r" + kPackage + "\rX=1"},
        PatchCase{"AnchorEndedByLfAmongCrLf", "A=1\r\n" + kAnchor + "\nB=2\r\n",
                  "A=1\r\n" + kAnchor + "\n" + kPackage + "\nB=2\r\n"},
        PatchCase{"AnchorAfterLf", "X\n" + kAnchor + "\r\n", "X\n" + kAnchor + "\r\n" + kInserted},
        PatchCase{"AnchorAfterCr", "X\r" + kAnchor + "\n",
                  "X\r" + kAnchor + "\n" + kPackage + "\n"},
        PatchCase{"AnchorTwice", kAnchor + "\r\nX=1\r\n" + kAnchor + "\r\n",
                  kAnchor + "\r\n" + kInserted + "X=1\r\n" + kAnchor + "\r\n" + kInserted},
        PatchCase{"AnchorBackToBack", kAnchor + "\n" + kAnchor + "\n",
                  kAnchor + "\n" + kPackage + "\n" + kAnchor + "\n" + kPackage + "\n"},
        // Nothing follows it: the package line goes on a line of its own,
        // with the end the file's lines have, and ends as the anchor does.
        PatchCase{"AnchorAsLastLine", "X=1\n" + kAnchor, "X=1\n" + kAnchor + "\n" + kPackage},
        PatchCase{"AnchorAsOnlyLine", kAnchor, kAnchor + "\r\n" + kPackage},
        PatchCase{"EofAfterAnchor", "X=1\r\n" + kAnchor + kEof,
                  "X=1\r\n" + kAnchor + "\r\n" + kPackage},
        PatchCase{"AnchorWithTrailingBlank", kAnchor + " \r\n", kAnchor + " \r\n"},
        PatchCase{"AnchorWithLeadingBlank", " " + kAnchor + "\n", " " + kAnchor + "\n"},
        PatchCase{"AnchorInOtherCase", "editpackages=utbrowser\r\nEDITPACKAGES=UTBROWSER\n",
                  "editpackages=utbrowser\r\nEDITPACKAGES=UTBROWSER\n"},
        PatchCase{"AnchorLonger", kAnchor + "X\n", kAnchor + "X\n"},
        PatchCase{"AnchorShorter", "EditPackages=UTBrowse\n", "EditPackages=UTBrowse\n"},
        PatchCase{"AnchorInsideALine", "X" + kAnchor + "\n", "X" + kAnchor + "\n"},
        PatchCase{"NulBytesAreOrdinary", std::string("A\0B\r\n", 5), std::string("A\0B\r\n", 5)}),
    [](const ::testing::TestParamInfo<PatchCase>& row) { return std::string(row.param.label); });

TEST(ConfigPatch, InsertsTheNameAsGiven) {
    EXPECT_EQ(patchWhole(kAnchor + "\r\n", "Mi Logo.2"),
              kAnchor + "\r\nEditPackages=Mi Logo.2\r\n");
}

// A line of several megabytes goes through as it arrives: nothing of it is
// held back waiting for its end, and the line after it is still matched.
TEST(ConfigPatch, PassesALongLineThroughAsItArrives) {
    const std::size_t chunk = 1 << 16;
    const std::string piece(chunk, 'x');
    ConfigPatcher patcher("milogo");
    std::string out;
    std::string expected = "A=1\r\n";
    patcher.feed("A=1\r\n", out);
    ASSERT_EQ(out, expected);
    for (int i = 0; i < 80; ++i) {
        out.clear();
        patcher.feed(piece, out);
        ASSERT_EQ(out.size(), chunk) << "chunk " << i;
    }
    out.clear();
    patcher.feed("\r" + kAnchor, out);
    patcher.feed("\r\n", out);
    patcher.finish(out);
    EXPECT_EQ(out, "\r" + kAnchor + "\r\n" + kInserted);

    // A long line that starts like the anchor is not one.
    EXPECT_TRUE(sameBytes(patchWhole(kAnchor + piece + "\r\n"), kAnchor + piece + "\r\n"));
}

TEST(ConfigPatch, IgnoresInputAfterTheEndOfText) {
    ConfigPatcher patcher("milogo");
    std::string out;
    patcher.feed("A=1\r\nB", out);
    EXPECT_FALSE(patcher.ended());
    patcher.feed("=2" + kEof + "C=3\r\n", out);
    EXPECT_TRUE(patcher.ended());
    patcher.feed(kAnchor + "\r\n", out);
    patcher.finish(out);
    EXPECT_EQ(out, "A=1\r\nB=2");
}

// A realistic configuration with every kind of line end, cut at random
// places, must give what it gives when fed whole.
TEST(ConfigPatch, GivesTheSameBytesForRandomCutsOfALargeInput) {
    std::mt19937 random(20240611);
    const char* ends[] = {"\r\n", "\r", "\n", "\r\n", "\r\n"};
    const char* lines[] = {"[Engine.GameEngine]",
                           "EditPackages=Core",
                           "EditPackages=UTBrowser",
                           "ServerPackages=SoldierSkins",
                           "",
                           "CacheSizeMegs=4",
                           "EditPackages=UTBrowse"};
    std::string input;
    for (int i = 0; i < 20000; ++i) {
        input += lines[random() % std::size(lines)];
        input += ends[random() % std::size(ends)];
    }
    const std::string whole = patchWhole(input);
    ASSERT_NE(whole.find(kAnchor + "\r\n" + kInserted), std::string::npos);
    ASSERT_NE(whole.find(kAnchor + "\n" + kPackage + "\n"), std::string::npos);
    ASSERT_NE(whole.find(kAnchor + "\r" + kPackage + "\r"), std::string::npos);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::size_t> cuts;
        for (std::size_t at = 0;;) {
            at += 1 + random() % (round < 25 ? 40 : 5000);
            if (at >= input.size())
                break;
            cuts.push_back(at);
        }
        ASSERT_TRUE(sameBytes(patchInPieces(input, cuts), whole)) << "round " << round;
    }
}

class ConfigPatchFile : public ::testing::Test {
protected:
    void SetUp() override { fs::current_path(dir_.path()); }

    TempDir dir_;
};

// Larger than one chunk of the reader, with a CR LF and the anchor each
// straddling a chunk boundary.
TEST_F(ConfigPatchFile, WritesThePatchedCopy) {
    const std::size_t chunk = 1 << 16;
    const std::string filler = "Paths=../Maps/*.unr\r\n";
    std::string input = "[Engine.Engine]\r\n";
    while (input.size() + filler.size() < chunk - 1)
        input += filler;
    input += std::string(chunk - 1 - input.size(), 'p') + "\r\n";
    while (input.size() + filler.size() < 2 * chunk - 10)
        input += filler;
    input += std::string(2 * chunk - 10 - input.size(), 'q') + "\r\n" + kAnchor + "\r\nZ=1";
    const std::string expected = input.substr(0, input.size() - 3) + kInserted + "Z=1";
    ASSERT_EQ(input[chunk - 1], '\r');
    ASSERT_EQ(input.substr(2 * chunk - 8, kAnchor.size()), kAnchor);

    writeFile(dir_ / "UnrealTournament.ini", input);
    writePatchedCopy("unrealtournament.ini", "utaux.ini", "milogo");

    EXPECT_TRUE(sameBytes(readFile(dir_ / "utaux.ini"), expected));
    EXPECT_TRUE(sameBytes(readFile(dir_ / "UnrealTournament.ini"), input));
}

TEST_F(ConfigPatchFile, ReplacesAnEarlierCopy) {
    writeFile(dir_ / "unrealtournament.ini", kAnchor + "\r\n");
    writeFile(dir_ / "utaux.ini", std::string(100000, 'o'));

    writePatchedCopy("unrealtournament.ini", "utaux.ini", "milogo");

    EXPECT_EQ(readFile(dir_ / "utaux.ini"), kAnchor + "\r\n" + kInserted);
}

TEST_F(ConfigPatchFile, ReportsAMissingConfigurationAndCreatesNothing) {
    try {
        writePatchedCopy("unrealtournament.ini", "utaux.ini", "milogo");
        FAIL() << "no failure reported";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.operation(), IoFailure::Operation::Open);
        EXPECT_EQ(failure.file(), "unrealtournament.ini");
    }
    EXPECT_FALSE(fs::exists(dir_ / "utaux.ini"));
}

TEST_F(ConfigPatchFile, ReportsACopyThatCannotBeCreated) {
    writeFile(dir_ / "unrealtournament.ini", "A=1\r\n");
    fs::create_directory(dir_ / "utaux.ini");
    try {
        writePatchedCopy("unrealtournament.ini", "utaux.ini", "milogo");
        FAIL() << "no failure reported";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.operation(), IoFailure::Operation::Create);
        EXPECT_EQ(failure.file(), "utaux.ini");
    }
    EXPECT_EQ(readFile(dir_ / "unrealtournament.ini"), "A=1\r\n");
}

} // namespace
