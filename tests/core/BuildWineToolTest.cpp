// The game's own tool is a Windows program. On Linux the wizard starts it
// through Wine; Windows starts it itself, so there is nothing to test there.

#ifndef _WIN32

#include "build/BuildRun.h"
#include "build/ConfigPatch.h"
#include "build/GameTool.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace platform = tavrin::platform;
namespace package = tavrin::package;
using namespace std::chrono_literals;
using tavrin::testing::entries;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::windowsProgramBytes;
using tavrin::testing::writeFile;

const std::string kWindowsProgram = windowsProgramBytes(0x80, std::string("PE\0\0", 4));

// Puts PATH back as it was, whatever the test did to it.
class PathGuard : public tavrin::testing::VariableGuard {
public:
    PathGuard() : VariableGuard("PATH") {}
};

// A game folder whose tool is a Windows program, with PATH reduced to a
// folder of our own: a Wine there only writes down how it was called.
class WindowsToolLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(game_ / "System");
        fs::create_directories(bin_ / "empty");
        fs::current_path(game_.path());
    }

    void installFakeWine() {
        writeFile(bin_ / "wine",
                  "#!/bin/sh\n"
                  "{ pwd; for word in \"$@\"; do echo \"<$word>\"; done; cat; } > '" +
                      call().string() + "'\n");
        fs::permissions(bin_ / "wine", fs::perms::owner_all);
        tavrin::testing::setVariable("PATH", bin_.str().c_str());
    }

    fs::path call() const { return bin_ / "wine-call.txt"; }

    PathGuard path_;
    TempDir game_;
    TempDir bin_;
};

TEST_F(WindowsToolLaunch, GoesThroughWineInTheSystemFolderWithNoInput) {
    writeFile(game_ / "System/ucc.exe", kWindowsProgram);
    installFakeWine();
    build::GameTool tool(tavrin::testing::installationIn(".").layout());

    ASSERT_TRUE(tool.start({"make", "all"}));
    EXPECT_TRUE(tool.waitForEnd(60s));

    // An absolute name, as Wine does not start where we are.
    EXPECT_EQ(readFile(call()), fs::current_path().string() + "/System\n<" +
                                    fs::current_path().string() +
                                    "/./System/ucc.exe>\n<make>\n"
                                    "<all>\n");
}

TEST_F(WindowsToolLaunch, CannotStartWithoutWine) {
    writeFile(game_ / "System/ucc.exe", kWindowsProgram);
    tavrin::testing::setVariable("PATH", (bin_ / "empty").c_str());
    build::GameTool tool(tavrin::testing::installationIn(game_.str()).layout());

    EXPECT_FALSE(tool.start({"make", "all"}));
    EXPECT_TRUE(tool.hasEnded());
}

struct HeaderCase {
    const char* name;
    std::string bytes;
};

// The row's label, as the test listing shows it.
void PrintTo(const HeaderCase& row, std::ostream* out) {
    *out << row.name;
}

class NotAWindowsProgram : public WindowsToolLaunch,
                           public ::testing::WithParamInterface<HeaderCase> {};

// Only a file with both marks goes to Wine; anything else is started as it is
// and fails here as any file that is no program.
TEST_P(NotAWindowsProgram, IsNotHandedToWine) {
    writeFile(game_ / "System/ucc.exe", GetParam().bytes);
    installFakeWine();
    build::GameTool tool(tavrin::testing::installationIn(game_.str()).layout());

    EXPECT_FALSE(tool.start({"make", "all"}));
    EXPECT_TRUE(tool.hasEnded());
    EXPECT_FALSE(fs::exists(call()));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, NotAWindowsProgram,
    ::testing::Values(HeaderCase{"Empty", ""}, HeaderCase{"OnlyMz", "MZ"},
                      HeaderCase{"NoSignature", windowsProgramBytes(0x80, "NE")},
                      HeaderCase{"SignatureWithoutZeros", windowsProgramBytes(0x80, "PE\1\1")},
                      HeaderCase{"OffsetPastTheEnd", kWindowsProgram.substr(0, 0x60)},
                      HeaderCase{"NoMz", "ZM" + kWindowsProgram.substr(2)}),
    [](const auto& row) { return std::string(row.param.name); });

// A whole build with the stand-in tool built for Windows, run by the real Wine.
// The cross build passes its tool in TAVRIN_WINDOWS_UCC.
struct WineBuildCase {
    const char* name;
    bool usersConfiguration; // false: the tool writes one on its first run
};

// The row's label, as the test listing shows it.
void PrintTo(const WineBuildCase& row, std::ostream* out) {
    *out << row.name;
}

class WineBuild : public ::testing::TestWithParam<WineBuildCase> {};

TEST_P(WineBuild, CompilesThePackageAndGivesTheConfigurationBack) {
    const char* windowsTool = std::getenv("TAVRIN_WINDOWS_UCC");
    if (windowsTool == nullptr || *windowsTool == '\0')
        GTEST_SKIP() << "no Windows build of the stand-in tool";
    const std::string name = "milogo";
    const std::string users = "; mi servidor\r\n[Editor.EditorEngine]\r\nEditPackages=Core\r\n"
                              "EditPackages=UTBrowser\r\nNota=una\nlinea\r\nFinal=sin fin";
    TempDir game;
    fs::create_directories(game / "System");
    fs::copy_file(windowsTool, game / "System/ucc.exe");
    if (GetParam().usersConfiguration)
        writeFile(game / "System/UnrealTournament.ini", users);
    const std::string media = std::string(TAVRIN_TEST_DATA) + "/media/";
    platform::Cursor cursor(game.str());
    const package::PrepareOutcome prepared = package::prepare(
        tavrin::game::GamePaths(game.str()),
        {name, media + "imagemagick-256-colours-64.pcx", media + "sox-mono-8-bit-22050.wav", true},
        cursor);
    ASSERT_TRUE(prepared.created);

    build::GameTool tool(tavrin::testing::installationIn(game.str()).layout());
    std::string live;
    build::WaitHooks hooks;
    hooks.setProgress = [&](int position) {
        if (position == 0)
            live = readFile(game / "System/UnrealTournament.ini");
    };
    const build::BuildOutcome outcome =
        build::runBuild({tavrin::testing::installationIn(game.str()), name, true, 128,
                         prepared.written, prepared.journal.get()},
                        cursor, tool, hooks);
    EXPECT_TRUE(tool.waitForEnd(120s));

    EXPECT_EQ(outcome.result, build::BuildOutcome::Result::Built);
    EXPECT_EQ(entries(game / "System"),
              (std::set<std::string>{"UCC.log", "UnrealTournament.ini", "milogo.u", "ucc.exe"}));
    const std::string after = readFile(game / "System/UnrealTournament.ini");
    EXPECT_NE(live.find("EditPackages=UTBrowser\r\nEditPackages=milogo\r\n"), std::string::npos)
        << live;
    EXPECT_NE(after.find("EditPackages=UTBrowser"), std::string::npos) << after;
    EXPECT_EQ(after.find("EditPackages=milogo"), std::string::npos) << after;
    if (GetParam().usersConfiguration) {
        EXPECT_EQ(after, users);
    }
    EXPECT_NE(readFile(game / "System/milogo.u").find("Package milogo"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Configurations, WineBuild,
                         ::testing::Values(WineBuildCase{"UsersOwn", true},
                                           WineBuildCase{"WrittenByTheTool", false}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

#endif
