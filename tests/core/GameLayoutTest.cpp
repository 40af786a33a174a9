#include "game/GameLayout.h"

#include "game/Installation.h"
#include "platform/IoFailure.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"
#include "wording/WizardText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavrin::serverConfigurationLines;
using tavrin::game::findGameTool;
using tavrin::game::GameLayout;
using tavrin::game::Installation;
using tavrin::game::serverConfigurations;
using tavrin::testing::elfProgramBytes;
using tavrin::testing::entries;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

const std::string kX86 = elfProgramBytes(1, 3);
const std::string kX86_64 = elfProgramBytes(2, 62);
const std::string kArm64 = elfProgramBytes(2, 183);
const std::string kWindows = tavrin::testing::windowsProgramBytes(0x80, std::string("PE\0\0", 4));

struct ChoiceCase {
    const char* name;
    const char* machine;
    // Files of the game folder, relative to it, and their bytes.
    std::vector<std::pair<std::string, std::string>> files;
    // The tool chosen, relative to the game folder; empty: none.
    std::string chosen;
    bool native = false;
};

void PrintTo(const ChoiceCase& row, std::ostream* out) {
    *out << row.name;
}

class ToolChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Step 1 and the build both ask which tool a game folder offers this machine.
TEST_P(ToolChoice, PicksWhatTheMachineRuns) {
    TempDir game;
    fs::create_directories(game / "System");
    for (const auto& [file, bytes] : GetParam().files)
        writeFile(game / file, bytes);

    const auto found = findGameTool(game.str(), GetParam().machine);

    if (GetParam().chosen.empty()) {
        EXPECT_FALSE(found.has_value()) << found->tool();
        const Installation installation = Installation::probe(game.str(), GetParam().machine);
        EXPECT_FALSE(installation.hasTool());
        EXPECT_FALSE(installation.layout().native())
            << "with no tool, a build tries the Windows one";
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->tool(), game.str() + "\\" + GetParam().chosen);
    EXPECT_EQ(found->native(), GetParam().native);
    const std::string folder = GetParam().chosen.substr(0, GetParam().chosen.find('\\'));
    EXPECT_EQ(found->toolFolder(), game.str() + "\\" + (GetParam().native ? folder : "System"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ToolChoice,
    ::testing::Values(
        ChoiceCase{"WindowsToolOnly", "x86_64", {{"System/ucc.exe", kWindows}}, "system\\ucc.exe"},
        ChoiceCase{
            "LinuxRelease32Bit", "x86_64", {{"System/ucc-bin", kX86}}, "System\\ucc-bin", true},
        ChoiceCase{"NativeWinsOverWine",
                   "x86_64",
                   {{"System/ucc.exe", kWindows}, {"System/ucc-bin", kX86}},
                   "System\\ucc-bin",
                   true},
        ChoiceCase{"SixtyFourBitFolder",
                   "x86_64",
                   {{"System/ucc-bin", kX86},
                    {"System64/ucc-bin-amd64", kX86_64},
                    {"System64/ucc-bin", kX86_64}},
                   "System64\\ucc-bin-amd64",
                   true},
        ChoiceCase{"SixtyFourBitUnderItsShortName",
                   "x86_64",
                   {{"System64/ucc-bin", kX86_64}},
                   "System64\\ucc-bin",
                   true},
        ChoiceCase{"ThirtyTwoBitMachineTakesThe32BitBuild",
                   "i686",
                   {{"System/ucc-bin", kX86}, {"System64/ucc-bin-amd64", kX86_64}},
                   "System\\ucc-bin",
                   true},
        ChoiceCase{"Arm64Machine",
                   "aarch64",
                   {{"System/ucc-bin", kX86},
                    {"System64/ucc-bin-amd64", kX86_64},
                    {"SystemARM64/ucc-bin-arm64", kArm64}},
                   "SystemARM64\\ucc-bin-arm64",
                   true},
        ChoiceCase{"OnlyAnotherProcessorsBuild",
                   "aarch64",
                   {{"System/ucc-bin", kX86}, {"System64/ucc-bin-amd64", kX86_64}},
                   ""},
        ChoiceCase{"OnlyArm64OnAPc", "x86_64", {{"SystemARM64/ucc-bin-arm64", kArm64}}, ""},
        ChoiceCase{"AnotherProcessorsBuildBesideTheWindowsTool",
                   "aarch64",
                   {{"System/ucc.exe", kWindows}, {"System64/ucc-bin-amd64", kX86_64}},
                   "system\\ucc.exe"},
        ChoiceCase{"FolderNamedByItsContentsNotItsName",
                   "x86_64",
                   {{"System64/ucc-bin-amd64", kArm64}, {"System/ucc-bin", kX86_64}},
                   "System\\ucc-bin",
                   true},
        ChoiceCase{"ScriptInsteadOfProgram",
                   "x86_64",
                   {{"System/ucc-bin", "#!/bin/sh\nexec wine ucc.exe \"$@\"\n"}},
                   ""},
        ChoiceCase{"WindowsNamesNoProcessor",
                   "",
                   {{"System/ucc.exe", kWindows}, {"System64/ucc-bin-amd64", kX86_64}},
                   "system\\ucc.exe"},
        ChoiceCase{"Nothing", "x86_64", {}, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The game folder of a whole run is decided once, at start-up: the folder
// that holds the program when the game is there, else the working directory.
struct LocateCase {
    const char* name;
    bool toolBesideTheProgram;
    bool toolInTheWorkingDirectory;
    // The folder chosen: true for the program's, false for the working one.
    bool programsFolder;
    bool hasTool;
};

void PrintTo(const LocateCase& row, std::ostream* out) {
    *out << row.name;
}

class InstallationLocation : public ::testing::TestWithParam<LocateCase> {};

TEST_P(InstallationLocation, IsDecidedOnce) {
    TempDir program;
    TempDir working;
    fs::create_directories(program / "System");
    fs::create_directories(working / "System");
    if (GetParam().toolBesideTheProgram)
        writeFile(program / "System" / "ucc.exe", kWindows);
    // Spelled in another case: names are matched without regard to it.
    if (GetParam().toolInTheWorkingDirectory)
        writeFile(working / "SYSTEM" / "UCC.EXE", kWindows);

    const Installation found =
        tavrin::game::locateInstallation(program.str(), working.str(), "x86_64");

    EXPECT_EQ(found.base(), GetParam().programsFolder ? program.str() : working.str());
    EXPECT_EQ(found.hasTool(), GetParam().hasTool);
}

INSTANTIATE_TEST_SUITE_P(Cases, InstallationLocation,
                         ::testing::Values(LocateCase{"BesideTheProgram", true, false, true, true},
                                           LocateCase{"Both", true, true, true, true},
                                           LocateCase{"WhereStarted", false, true, false, true},
                                           LocateCase{"Neither", false, false, false, false}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GameLayout, NativeToolsKeepToTheGameFolder) {
    const GameLayout native = GameLayout::nativeTool("/juego", "System64", "ucc-bin-amd64",
                                                     tavrin::game::Architecture::X86_64);
    const GameLayout windows = GameLayout::windowsTool("/juego");

    EXPECT_EQ(native.arguments({"make", "all"}),
              (std::vector<std::string>{"make", "all", "-nohomedir"}));
    EXPECT_EQ(native.arguments({}), (std::vector<std::string>{"-nohomedir"}));
    EXPECT_EQ(windows.arguments({"make", "all"}), (std::vector<std::string>{"make", "all"}));
    EXPECT_EQ(native.configurationName(), "System64/UnrealTournament.ini");
    EXPECT_EQ(windows.configurationName(), "System/UnrealTournament.ini");
}

class CompiledPackagePlace : public ::testing::Test {
protected:
    CompiledPackagePlace() {
        fs::create_directories(game_ / "System");
        fs::create_directories(game_ / "System64");
    }

    GameLayout sixtyFourBit() const {
        return GameLayout::nativeTool(game_.str(), "System64", "ucc-bin-amd64",
                                      tavrin::game::Architecture::X86_64);
    }

    TempDir game_;
};

// The 64-bit builds write NAME.u in their own folder; the game loads its
// packages from System.
TEST_F(CompiledPackagePlace, MovesIntoTheSystemFolder) {
    writeFile(game_ / "System64/milogo.u", "compiled");

    EXPECT_TRUE(sixtyFourBit().placeCompiledPackage("milogo"));

    EXPECT_EQ(readFile(game_ / "System/milogo.u"), "compiled");
    EXPECT_TRUE(entries(game_ / "System64").empty());
}

TEST_F(CompiledPackagePlace, NeverReplacesOneThere) {
    writeFile(game_ / "System/milogo.u", "the user's");
    writeFile(game_ / "System64/milogo.u", "compiled");

    EXPECT_TRUE(sixtyFourBit().placeCompiledPackage("milogo"));

    EXPECT_EQ(readFile(game_ / "System/milogo.u"), "the user's");
    EXPECT_EQ(readFile(game_ / "System64/milogo.u"), "compiled");
}

TEST_F(CompiledPackagePlace, NothingWrittenNothingMoved) {
    EXPECT_FALSE(sixtyFourBit().placeCompiledPackage("milogo"));
    EXPECT_TRUE(entries(game_ / "System").empty());
}

// A move that fails keeps the tool's package, which is the user's product,
// and says why. Something in the way of the name fails it for anyone, root
// included.
TEST_F(CompiledPackagePlace, AMoveThatFailsKeepsTheToolsPackageAndSaysWhy) {
    writeFile(game_ / "System64/milogo.u", "compiled");
    fs::create_directories(game_ / "System/milogo.u");

    const GameLayout::Placement placed = sixtyFourBit().placeCompiledPackage("milogo");

    EXPECT_FALSE(placed.inSystem);
    EXPECT_EQ(placed.moveFailure, tavrin::platform::ErrorKind::AlreadyExists);
    EXPECT_EQ(readFile(game_ / "System64/milogo.u"), "compiled");
}

TEST_F(CompiledPackagePlace, ToolsInSystemLeaveItThere) {
    writeFile(game_ / "System/milogo.u", "compiled");
    const GameLayout thirtyTwoBit =
        GameLayout::nativeTool(game_.str(), "System", "ucc-bin", tavrin::game::Architecture::X86);

    EXPECT_TRUE(thirtyTwoBit.placeCompiledPackage("milogo"));
    EXPECT_TRUE(GameLayout::windowsTool(game_.str()).placeCompiledPackage("milogo"));
    EXPECT_EQ(entries(game_ / "System"), (std::set<std::string>{"milogo.u"}));
}

struct LinesCase {
    const char* name;
    const char* folder; // empty: the Windows tool
    bool homeConfiguration;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& row, std::ostream* out) {
    *out << row.name;
}

class ServerLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ServerLines, NameWhatALinuxServerReads) {
    TempDir home;
    if (GetParam().homeConfiguration)
        writeFile(home / ".utpg/System/UnrealTournament.ini", "[URL]\r\n");
    const std::string folder = GetParam().folder;
    const GameLayout layout = folder.empty()
                                  ? GameLayout::windowsTool("/juego")
                                  : GameLayout::nativeTool("/juego", folder, "ucc-bin",
                                                           tavrin::game::Architecture::X86_64);

    EXPECT_EQ(serverConfigurationLines(serverConfigurations(layout, home.str())), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ServerLines,
    ::testing::Values(LinesCase{"WindowsTool", "", false, {}},
                      LinesCase{"WindowsToolBesideAHomeConfiguration", "", true, {}},
                      LinesCase{"LinuxSystemFolder", "System", false, {}},
                      LinesCase{"SixtyFourBit",
                                "System64",
                                false,
                                {"Tu servidor Linux lee System64/UnrealTournament.ini."}},
                      LinesCase{"Arm64",
                                "SystemARM64",
                                false,
                                {"Tu servidor Linux lee SystemARM64/UnrealTournament.ini."}},
                      LinesCase{"LinuxSystemFolderAndAHomeConfiguration",
                                "System",
                                true,
                                {"Sin -nohomedir lee ~/.utpg/System/UnrealTournament.ini."}},
                      LinesCase{"SixtyFourBitAndAHomeConfiguration",
                                "System64",
                                true,
                                {"Tu servidor Linux lee System64/UnrealTournament.ini.",
                                 "Sin -nohomedir lee ~/.utpg/System/UnrealTournament.ini."}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ServerLinesWithoutHome, OnlyTheToolsFolder) {
    const GameLayout layout = GameLayout::nativeTool("/juego", "System64", "ucc-bin-amd64",
                                                     tavrin::game::Architecture::X86_64);
    EXPECT_EQ(serverConfigurationLines(serverConfigurations(layout, "")),
              (std::vector<std::string>{"Tu servidor Linux lee System64/UnrealTournament.ini."}));
}

} // namespace
