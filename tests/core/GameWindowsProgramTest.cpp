#include "game/WindowsProgram.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using tavrin::game::isWindowsProgram;
using tavrin::testing::TempDir;
using tavrin::testing::windowsProgramBytes;
using tavrin::testing::writeFile;

const std::string kPe(std::string("PE\0\0", 4));

struct ProgramCase {
    const char* name;
    std::string bytes;
    bool windows;
};

// The row's label, as the test listing shows it.
void PrintTo(const ProgramCase& row, std::ostream* out) {
    *out << row.name;
}

class WindowsProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(WindowsProgram, NeedsBothMarks) {
    TempDir dir;
    writeFile(dir / "System/ucc.exe", GetParam().bytes);
    EXPECT_EQ(isWindowsProgram(dir.str() + "\\system\\UCC.EXE"), GetParam().windows);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowsProgram,
    ::testing::Values(
        ProgramCase{"Usual", windowsProgramBytes(0x80, kPe), true},
        ProgramCase{"SignatureFarAway", windowsProgramBytes(0x30000, kPe), true},
        ProgramCase{"SignatureInsideTheHeader", windowsProgramBytes(0x10, kPe), true},
        ProgramCase{"Empty", "", false}, ProgramCase{"OnlyMz", "MZ", false},
        ProgramCase{"NoSignature", windowsProgramBytes(0x80, "NE"), false},
        ProgramCase{"SignatureWithoutZeros", windowsProgramBytes(0x80, "PE\1\1"), false},
        ProgramCase{"OffsetPastTheEnd", windowsProgramBytes(0x80, kPe).substr(0, 0x82), false},
        ProgramCase{"NoMz", "ZM" + windowsProgramBytes(0x80, kPe).substr(2), false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WindowsProgramFile, MissingOrAFolderIsNone) {
    TempDir dir;
    std::filesystem::create_directories(dir / "System");
    EXPECT_FALSE(isWindowsProgram(dir.str() + "\\System\\ucc.exe"));
    EXPECT_FALSE(isWindowsProgram(dir.str() + "\\System"));
}

} // namespace
