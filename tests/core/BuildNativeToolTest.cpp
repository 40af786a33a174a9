// Whole builds with the stand-in tool as the game's native Linux builds, in
// each layout they come in: the configuration the tool reads is the one
// patched and given back byte for byte, and NAME.u ends where the game loads
// it. The stand-in keeps to the game folder only when told "-nohomedir", as
// the real builds do, so a home folder of the test's own shows whether it was.

#ifndef _WIN32

#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "package/Workspace.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace tavrin;
namespace support = tavrin::testing;
using support::entries;
using support::readFile;
using support::TempDir;
using support::writeFile;

const std::string kUsers = "; mi servidor\r\n[Editor.EditorEngine]\r\nEditPackages=Core\r\n"
                           "EditPackages=UTBrowser\r\nNota=una\nlinea\r\nFinal=sin fin";

struct NativeCase {
    const char* name;
    std::string tool;        // relative to the game folder
    bool usersConfiguration; // false: the tool writes one from Default.ini
    bool homeConfiguration;  // the user has a per-user configuration too
};

void PrintTo(const NativeCase& row, std::ostream* out) {
    *out << row.name << " (" << row.tool << ")";
}

class NativeToolBuild : public ::testing::TestWithParam<NativeCase> {
protected:
    NativeToolBuild() : home_("HOME") { support::setVariable("HOME", homeFolder_.str().c_str()); }

    support::VariableGuard home_;
    TempDir homeFolder_;
    TempDir game_;
};

TEST_P(NativeToolBuild, PatchesWhatTheToolReadsAndPutsThePackageInSystem) {
    const std::string name = "milogo";
    const fs::path tool = game_ / GetParam().tool;
    const fs::path folder = tool.parent_path();
    fs::create_directories(game_ / "System");
    fs::create_directories(folder);
    support::placeTool(tool);
    const std::string shipped = support::stockConfiguration();
    writeFile(folder / "Default.ini", shipped);
    if (GetParam().usersConfiguration)
        writeFile(folder / "UnrealTournament.ini", kUsers);
    const std::string homeIni = "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\n";
    if (GetParam().homeConfiguration)
        writeFile(homeFolder_ / ".utpg/System/UnrealTournament.ini", homeIni);
    const std::string media = std::string(TAVRIN_TEST_DATA) + "/media/";
    platform::Cursor cursor(game_.str());
    const package::PrepareOutcome prepared = package::prepare(
        tavrin::game::GamePaths(game_.str()),
        {name, media + "imagemagick-256-colours-64.pcx", media + "sox-mono-8-bit-22050.wav", true},
        cursor);
    ASSERT_TRUE(prepared.created);

    build::GameTool gameTool(tavrin::testing::installationIn(game_.str()).layout());
    ASSERT_TRUE(gameTool.layout().native());
    std::string live;
    build::WaitHooks hooks;
    hooks.setProgress = [&](int position) {
        if (position == 0)
            live = readFile(folder / "UnrealTournament.ini");
    };
    const build::BuildOutcome outcome =
        build::runBuild({tavrin::testing::installationIn(game_.str()), name, true, 128,
                         prepared.written, prepared.journal.get()},
                        cursor, gameTool, hooks);
    EXPECT_TRUE(gameTool.waitForEnd(60s));

    EXPECT_EQ(outcome.result, build::BuildOutcome::Result::Built);
    // Where the game loads it, and nowhere else.
    EXPECT_NE(readFile(game_ / "System" / "milogo.u").find("Class: SplashNotify"),
              std::string::npos);
    // Beside the tool's own files, only its log, which it writes where it runs.
    std::set<std::string> inFolder{"Default.ini", "UnrealTournament.ini", "ucc.log",
                                   tool.filename().string()};
    if (folder.filename() == "System")
        inFolder.insert("milogo.u");
    EXPECT_EQ(entries(folder), inFolder);
    EXPECT_NE(live.find("EditPackages=UTBrowser\r\nEditPackages=milogo\r\n"), std::string::npos)
        << live;
    EXPECT_EQ(readFile(folder / "UnrealTournament.ini"),
              GetParam().usersConfiguration ? kUsers : shipped);
    // The user's own per-user folder is none of the build's business.
    if (GetParam().homeConfiguration) {
        EXPECT_EQ(entries(homeFolder_ / ".utpg/System"),
                  (std::set<std::string>{"UnrealTournament.ini"}));
        EXPECT_EQ(readFile(homeFolder_ / ".utpg/System/UnrealTournament.ini"), homeIni);
    } else {
        EXPECT_TRUE(entries(homeFolder_.path()).empty());
    }
    EXPECT_EQ(entries(game_.path()), (std::set<std::string>{"System", folder.filename().string()}));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, NativeToolBuild,
    ::testing::Values(
        NativeCase{"LinuxRelease", "System/ucc-bin", true, false},
        NativeCase{"LinuxReleaseFirstRun", "System/ucc-bin", false, false},
        NativeCase{"LinuxReleaseBesideAHomeConfiguration", "System/ucc-bin", true, true},
        NativeCase{"SixtyFourBit", tavrin::testing::nativeToolPath(), true, false},
        NativeCase{"SixtyFourBitFirstRun", tavrin::testing::nativeToolPath(), false, false},
        NativeCase{"SixtyFourBitBesideAHomeConfiguration", tavrin::testing::nativeToolPath(), true,
                   true}),
    [](const auto& row) { return std::string(row.param.name); });

// A native build beside the Windows one: the native one runs, without Wine.
TEST(NativeToolBuildChoice, NativeToolRunsBeforeWine) {
    support::VariableGuard home("HOME");
    TempDir homeFolder;
    support::setVariable("HOME", homeFolder.str().c_str());
    support::VariableGuard path("PATH");
    support::setVariable("PATH", "");
    TempDir game;
    fs::create_directories(game / "System");
    writeFile(game / "System/ucc.exe",
              support::windowsProgramBytes(0x80, std::string("PE\0\0", 4)));
    support::placeTool(game / "System/ucc-bin");
    writeFile(game / "System/UnrealTournament.ini", kUsers);
    const std::string base = support::prepareLogoPackage(game.str(), "milogo");

    build::GameTool tool(tavrin::testing::installationIn(base).layout());
    const build::BuildOutcome outcome = support::buildWith(tool, base, "milogo");
    EXPECT_TRUE(tool.waitForEnd(60s));

    EXPECT_EQ(outcome.result, build::BuildOutcome::Result::Built);
    EXPECT_TRUE(fs::exists(game / "System/milogo.u"));
    EXPECT_EQ(readFile(game / "System/UnrealTournament.ini"), kUsers);
}

} // namespace

#endif
