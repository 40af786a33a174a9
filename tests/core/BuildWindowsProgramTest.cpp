#include "build/WindowsProgram.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using tavrin::build::isWindowsProgram;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

// "MZ", the little-endian offset at 0x3C, then `signature` at that offset,
// written over whatever the header holds there.
std::string programFile(std::uint32_t offset, const std::string& signature) {
    std::string bytes(0x40, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i)
        bytes[0x3C + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    if (bytes.size() < offset + signature.size())
        bytes.resize(offset + signature.size(), '\0');
    bytes.replace(offset, signature.size(), signature);
    return bytes + std::string(64, '\0');
}

// The explicit length 4 keeps both zero bytes; built from the literal alone, the string would end
// after PE.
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
    // The path differs from the written one in case and separators, so a true row also needs the
    // lookup to resolve \system\UCC.EXE to System/ucc.exe.
    EXPECT_EQ(isWindowsProgram(dir.str() + "\\system\\UCC.EXE"), GetParam().windows);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowsProgram,
    ::testing::Values(ProgramCase{"Usual", programFile(0x80, kPe), true},
                      ProgramCase{"SignatureFarAway", programFile(0x30000, kPe), true},
                      ProgramCase{"SignatureInsideTheHeader", programFile(0x10, kPe), true},
                      ProgramCase{"Empty", "", false}, ProgramCase{"OnlyMz", "MZ", false},
                      ProgramCase{"NoSignature", programFile(0x80, "NE"), false},
                      ProgramCase{"SignatureWithoutZeros", programFile(0x80, "PE\1\1"), false},
                      ProgramCase{"OffsetPastTheEnd", programFile(0x80, kPe).substr(0, 0x82),
                                  false},
                      ProgramCase{"NoMz", "ZM" + programFile(0x80, kPe).substr(2), false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WindowsProgramFile, MissingOrAFolderIsNone) {
    TempDir dir;
    std::filesystem::create_directories(dir / "System");
    EXPECT_FALSE(isWindowsProgram(dir.str() + "\\System\\ucc.exe"));
    EXPECT_FALSE(isWindowsProgram(dir.str() + "\\System"));
}

} // namespace
