#include "game/ElfProgram.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using tavrin::game::Architecture;
using tavrin::game::architectureName;
using tavrin::game::architecturesRunOn;
using tavrin::game::elfArchitecture;
using tavrin::game::elfProgramArchitecture;
using tavrin::testing::elfProgramBytes;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

std::span<const unsigned char> bytesOf(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

struct HeaderCase {
    const char* name;
    std::string bytes;
    Architecture architecture;
};

void PrintTo(const HeaderCase& row, std::ostream* out) {
    *out << row.name;
}

class ElfHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ElfHeader, TellsTheProcessor) {
    EXPECT_EQ(architectureName(elfArchitecture(bytesOf(GetParam().bytes))),
              architectureName(GetParam().architecture));
}

// The game's builds: System/ucc-bin (i386), System64/ucc-bin-amd64,
// SystemARM64/ucc-bin-arm64; and what only looks like one of them.
INSTANTIATE_TEST_SUITE_P(
    Headers, ElfHeader,
    ::testing::Values(
        HeaderCase{"X86", elfProgramBytes(1, 3), Architecture::X86},
        HeaderCase{"X86_64", elfProgramBytes(2, 62), Architecture::X86_64},
        HeaderCase{"Arm", elfProgramBytes(1, 40), Architecture::Arm},
        HeaderCase{"Arm64", elfProgramBytes(2, 183), Architecture::Arm64},
        HeaderCase{"PositionIndependentX86_64", elfProgramBytes(2, 62, 3), Architecture::X86_64},
        HeaderCase{"RelocatableObject", elfProgramBytes(2, 62, 1), Architecture::Unknown},
        HeaderCase{"CoreDump", elfProgramBytes(2, 62, 4), Architecture::Unknown},
        HeaderCase{"X86_64MachineIn32BitClass", elfProgramBytes(1, 62), Architecture::Unknown},
        HeaderCase{"X86MachineIn64BitClass", elfProgramBytes(2, 3), Architecture::Unknown},
        HeaderCase{"NoClass", elfProgramBytes(0, 62), Architecture::Unknown},
        HeaderCase{"BigEndianArm64", elfProgramBytes(2, 183, 2, 2), Architecture::Unknown},
        HeaderCase{"PowerPc64", elfProgramBytes(2, 21), Architecture::Unknown},
        HeaderCase{"RiscV", elfProgramBytes(2, 243), Architecture::Unknown},
        HeaderCase{"BadMagic",
                   "\x7F"
                   "ELG" +
                       elfProgramBytes(2, 62).substr(4),
                   Architecture::Unknown},
        HeaderCase{"WindowsProgram",
                   tavrin::testing::windowsProgramBytes(0x80, std::string("PE\0\0", 4)),
                   Architecture::Unknown},
        HeaderCase{"ShellScript", "#!/bin/sh\nexec ./ucc-bin-amd64 \"$@\"\n",
                   Architecture::Unknown},
        HeaderCase{"CutBeforeTheMachine", elfProgramBytes(2, 62).substr(0, 19),
                   Architecture::Unknown},
        HeaderCase{"JustTheMachine", elfProgramBytes(2, 62).substr(0, 20), Architecture::X86_64},
        HeaderCase{"Empty", "", Architecture::Unknown}),
    [](const auto& row) { return std::string(row.param.name); });

struct MachineCase {
    const char* name;
    const char* machine;
    std::vector<Architecture> runs;
};

void PrintTo(const MachineCase& row, std::ostream* out) {
    *out << row.name << " (" << row.machine << ")";
}

class Machine : public ::testing::TestWithParam<MachineCase> {};

TEST_P(Machine, RunsItsOwnFirst) {
    EXPECT_EQ(architecturesRunOn(GetParam().machine), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, Machine,
    ::testing::Values(MachineCase{"X86_64", "x86_64", {Architecture::X86_64, Architecture::X86}},
                      MachineCase{"Amd64", "amd64", {Architecture::X86_64, Architecture::X86}},
                      MachineCase{"I686", "i686", {Architecture::X86}},
                      MachineCase{"I386", "i386", {Architecture::X86}},
                      MachineCase{"Aarch64", "aarch64", {Architecture::Arm64, Architecture::Arm}},
                      MachineCase{"Armv7", "armv7l", {Architecture::Arm}},
                      MachineCase{"Armv8In32Bit", "armv8l", {Architecture::Arm}},
                      MachineCase{"BigEndianArm", "armv7b", {}},
                      MachineCase{"RiscV", "riscv64", {}}, MachineCase{"PowerPc", "ppc64le", {}},
                      MachineCase{"Windows", "", {}}, MachineCase{"CaseMatters", "X86_64", {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ElfProgramFile, ReadsTheHeaderFromTheFile) {
    TempDir dir;
    writeFile(dir / "System64/ucc-bin-amd64", elfProgramBytes(2, 62));
    writeFile(dir / "System/ucc-bin", elfProgramBytes(1, 3).substr(0, 12));
    std::filesystem::create_directories(dir / "SystemARM64");

    EXPECT_EQ(elfProgramArchitecture(dir.str() + "\\system64\\UCC-BIN-AMD64"),
              Architecture::X86_64);
    EXPECT_EQ(elfProgramArchitecture(dir.str() + "\\System\\ucc-bin"), Architecture::Unknown)
        << "cut short";
    EXPECT_EQ(elfProgramArchitecture(dir.str() + "\\SystemARM64\\ucc-bin-arm64"),
              Architecture::Unknown)
        << "missing";
    EXPECT_EQ(elfProgramArchitecture(dir.str() + "\\SystemARM64"), Architecture::Unknown)
        << "a folder";
}

} // namespace
