#include "build/Configuration.h"
#include "build/ToolRuns.h"
#include "tests/support/Environment.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolGate.h"
#include "tests/support/WholeBuild.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavrin::build::Configuration;
using tavrin::build::ensureConfiguration;
using tavrin::build::GameTool;
using tavrin::build::WaitHooks;
using tavrin::testing::entries;
using tavrin::testing::FakeClock;
using tavrin::testing::FakeTool;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::ToolPlacement;
using tavrin::testing::writeFile;

const std::string kUsers = "[Engine.Engine]\r\nEditPackages=UTBrowser\r\nMine=yes\r\n";
const std::string kPatched =
    "[Engine.Engine]\r\nEditPackages=UTBrowser\r\nEditPackages=milogo\r\nMine=yes\r\n";

// The folder stands for the System folder of a game, as during a build.
class BuildConfiguration : public ::testing::Test {
protected:
    bool ensure() {
        const Configuration configuration(dir_.str());
        return ensureConfiguration(tool_, configuration, hooks());
    }

    tavrin::platform::Status swap() { return Configuration(dir_.str()).swapIn(); }

    WaitHooks hooks() {
        return {nullptr, [this] { ++keptAlive_; }, clock_.function(), stopRequested_};
    }

    TempDir dir_;
    FakeClock clock_;
    FakeTool tool_{&clock_};
    int keptAlive_ = 0;
    std::function<bool()> stopRequested_;
};

TEST_F(BuildConfiguration, LeavesALiveConfigurationAlone) {
    writeFile(dir_ / "UnrealTournament.ini", kUsers);
    writeFile(dir_ / "utaux.ini", kPatched);

    ensure();

    EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"UnrealTournament.ini", "utaux.ini"}));
    EXPECT_EQ(readFile(dir_ / "UnrealTournament.ini"), kUsers);
    EXPECT_TRUE(tool_.starts.empty());
}

// A folder of the name is no configuration.
TEST_F(BuildConfiguration, TakesAFolderForAMissingFile) {
    fs::create_directory(dir_ / "unrealtournament.ini");
    tool_.endAfter = 50ms;

    ensure();

    EXPECT_EQ(tool_.starts.size(), 1u);
}

// The tool may go on writing its configuration as it exits: the build goes
// on only once it has ended.
TEST_F(BuildConfiguration, RunsTheToolOnceAndWaitsForItsEndAfterTheFileExists) {
    tool_.writeAfter = 400ms;
    tool_.writePath = dir_ / "UnrealTournament.ini";
    tool_.writeBytes = kUsers;
    tool_.endAfter = 2s;

    EXPECT_TRUE(ensure());

    ASSERT_EQ(tool_.starts.size(), 1u);
    EXPECT_TRUE(tool_.starts[0].empty());
    EXPECT_TRUE(fs::exists(dir_ / "UnrealTournament.ini"));
    EXPECT_EQ(clock_.sinceStart(), 2s);
    EXPECT_TRUE(tool_.hasEnded());
    EXPECT_GE(keptAlive_, 2000 / 15);
}

// Nothing ends a tool that hangs but the user.
TEST_F(BuildConfiguration, AToolThatHangsRunsUntilTheUserStopsIt) {
    int asked = 0;
    stopRequested_ = [&] { return ++asked > 1000; };

    EXPECT_FALSE(ensure());

    EXPECT_EQ(tool_.stops, 1);
    EXPECT_TRUE(tool_.hasEnded());
    EXPECT_GE(clock_.sinceStart(), 1000 * 15ms);
}

TEST_F(BuildConfiguration, ReturnsWhenTheToolEndsWithoutWritingIt) {
    tool_.endAfter = 2s;

    ensure();

    EXPECT_EQ(tool_.starts.size(), 1u);
    EXPECT_EQ(clock_.sinceStart(), 2s);
    EXPECT_TRUE(entries(dir_.path()).empty());
}

TEST_F(BuildConfiguration, ReturnsAtOnceWhenTheToolCannotStart) {
    tool_.refuseStart = true;

    ensure();

    EXPECT_EQ(tool_.starts.size(), 1u);
    EXPECT_LE(clock_.sinceStart(), 100ms);
    EXPECT_TRUE(entries(dir_.path()).empty());
}

class SwapConfiguration : public BuildConfiguration {};

// The patched copy goes live under the user's spelling of the name.
TEST_F(SwapConfiguration, SetsTheUsersFileAsideAndThePatchedCopyLive) {
    writeFile(dir_ / "unrealtournament.ini", kUsers);
    writeFile(dir_ / "utaux.ini", kPatched);
    EXPECT_TRUE(static_cast<bool>(swap()));

    EXPECT_EQ(entries(dir_.path()), (std::set<std::string>{"unrealtournament.ini", "utaux2.ini"}));
    EXPECT_EQ(readFile(dir_ / "utaux2.ini"), kUsers);
    EXPECT_EQ(readFile(dir_ / "unrealtournament.ini"), kPatched);
}

// Once the user's file is aside it must be put back, even when the copy
// could not be made live.
TEST_F(SwapConfiguration, ReportsTheFileAsideWhenTheCopyIsMissing) {
    writeFile(dir_ / "unrealtournament.ini", kUsers);
    EXPECT_TRUE(static_cast<bool>(swap()));

    EXPECT_EQ(entries(dir_.path()), std::set<std::string>{"utaux2.ini"});
}

struct FailedSwap {
    const char* label;
    bool live;
    bool setAsideFolder;
    tavrin::platform::ErrorKind why;
};

// The row's label, as the test listing shows it.
void PrintTo(const FailedSwap& row, std::ostream* out) {
    *out << row.label;
}

class SwapConfigurationFails : public BuildConfiguration,
                               public ::testing::WithParamInterface<FailedSwap> {};

TEST_P(SwapConfigurationFails, LeavesEverythingAsItWas) {
    if (GetParam().live)
        writeFile(dir_ / "unrealtournament.ini", kUsers);
    if (GetParam().setAsideFolder)
        fs::create_directory(dir_ / "UTAUX2.INI");
    writeFile(dir_ / "utaux.ini", kPatched);
    const auto before = entries(dir_.path());
    EXPECT_EQ(swap().failure(), GetParam().why);

    EXPECT_EQ(entries(dir_.path()), before);
    EXPECT_EQ(readFile(dir_ / "utaux.ini"), kPatched);
    if (GetParam().live) {
        EXPECT_EQ(readFile(dir_ / "unrealtournament.ini"), kUsers);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SwapConfigurationFails,
                         ::testing::Values(FailedSwap{"SetAsideNameTaken", true, true,
                                                      tavrin::platform::ErrorKind::AlreadyExists},
                                           FailedSwap{"NoLiveConfiguration", false, false,
                                                      tavrin::platform::ErrorKind::NotFound}),
                         [](const auto& row) { return std::string(row.param.label); });

// The real tool, through the stand-in: run with no arguments in the System
// folder it writes the default configuration there.
class BuildConfigurationWithTool : public ::testing::Test {
protected:
    void SetUp() override { writeFile(game_.system() / "Default.ini", kUsers); }
    void TearDown() override { tavrin::testing::clearVariable("UCC_STANDIN_NO_CONFIG"); }

    GameFolder game_{{.tool = ToolPlacement::Link}};
    Configuration configuration_{game_.system().string()};
};

TEST_F(BuildConfigurationWithTool, GetsTheDefaultConfigurationFromTheTool) {
    // Held once it has written the file, until the wait has kept the window
    // alive: however quick the tool, the wait lasts until it ends.
    const TempDir gates;
    tavrin::testing::ToolGate gate(gates.path(), "UCC_STANDIN_GATE_AFTER");
    GameTool tool(tavrin::testing::installationIn(game_.rootString()).layout());
    int keptAlive = 0;

    ensureConfiguration(tool, configuration_, {nullptr, [&] {
                                                   ++keptAlive;
                                                   gate.open();
                                               }});

    EXPECT_EQ(readFile(game_.system() / "UnrealTournament.ini"), kUsers);
    EXPECT_GE(keptAlive, 1);
}

TEST_F(BuildConfigurationWithTool, ReturnsWhenTheToolEndsWithoutOne) {
    tavrin::testing::setVariable("UCC_STANDIN_NO_CONFIG", "1");
    GameTool tool(tavrin::testing::installationIn(game_.rootString()).layout());

    ensureConfiguration(tool, configuration_, {});

    EXPECT_TRUE(tool.hasEnded());
    EXPECT_FALSE(fs::exists(game_.system() / "UnrealTournament.ini"));
    EXPECT_FALSE(fs::exists(game_.system() / "unrealtournament.ini"));
}

} // namespace
