#include "build/BuildRun.h"

#include "build/SwapJournal.h"
#include "package/Sources.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using tavrin::build::BuildOutcome;
using tavrin::platform::Cursor;
using tavrin::testing::entries;
using tavrin::testing::FakeClock;
using tavrin::testing::FakeTool;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;
using Result = BuildOutcome::Result;

const std::string kUsers = "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\nMine=yes\r\n";

// A game folder with a prepared logo package and a fake tool that compiles
// by writing NAME.u, on a fake clock.
class BuildRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(system());
        writeFile(system() / "UnrealTournament.ini", kUsers);
        base_ = tavrin::testing::prepareLogoPackage(game_.str(), "milogo");
        tool_.onStart = [this](const std::vector<std::string>& arguments) {
            if (!arguments.empty())
                liveDuringMake_ = readFile(system() / "UnrealTournament.ini");
        };
    }

    fs::path system() const { return game_ / "System"; }

    void compilesAfter(std::chrono::milliseconds after) {
        tool_.writeAfter = after;
        tool_.writePath = system() / "milogo.u";
        tool_.writeBytes = "package";
        tool_.endAfter = after + 100ms;
    }

    BuildOutcome build() {
        return tavrin::build::runBuild({tavrin::testing::installationIn(base_), "milogo", true, 128,
                                        tavrin::testing::preparedMedia(base_, "milogo")},
                                       cursor_, tool_,
                                       {nullptr, nullptr, clock_.function(), stopRequested_});
    }

    std::string cursorFolder() const { return tavrin::platform::resolvePath(cursor_.folder()); }

    TempDir game_;
    std::string base_;
    Cursor cursor_{"/"};
    FakeClock clock_;
    FakeTool tool_{&clock_};
    std::string liveDuringMake_;
    std::function<bool()> stopRequested_;
};

TEST_F(BuildRun, CompilesWithThePatchedCopyLiveAndGivesEverythingBack) {
    compilesAfter(700ms);

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::Built);
    EXPECT_TRUE(outcome.toolStarted);
    EXPECT_TRUE(outcome.cleanedUp);
    EXPECT_FALSE(outcome.ioFailure.has_value());
    ASSERT_EQ(tool_.starts.size(), 1u);
    EXPECT_EQ(tool_.starts[0], (std::vector<std::string>{"make", "all"}));
    EXPECT_EQ(liveDuringMake_, "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\n"
                               "EditPackages=milogo\r\nMine=yes\r\n");
    EXPECT_EQ(entries(system()), (std::set<std::string>{"UnrealTournament.ini", "milogo.u"}));
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
    EXPECT_EQ(entries(game_.path()), std::set<std::string>{"System"});
    EXPECT_TRUE(fs::equivalent(cursorFolder(), system()));
}

TEST_F(BuildRun, AToolThatEndsWithoutThePackageStillCleansUp) {
    tool_.endAfter = 2s;

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::NoPackage);
    EXPECT_TRUE(outcome.toolStarted);
    EXPECT_TRUE(outcome.toolEnded);
    EXPECT_TRUE(outcome.cleanedUp);
    EXPECT_EQ(entries(system()), std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
    EXPECT_EQ(entries(game_.path()), std::set<std::string>{"System"});
}

TEST_F(BuildRun, AToolThatCannotStartIsNoPackage) {
    tool_.refuseStart = true;

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::NoPackage);
    EXPECT_FALSE(outcome.toolStarted);
    EXPECT_TRUE(outcome.toolEnded);
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
}

// A build without its package folder (the clean-up of a failed build took
// it) writes nothing anywhere: the System folder gets no sources.
TEST_F(BuildRun, WithoutThePackageFolderNothingLandsInTheSystemFolder) {
    tool_.endAfter = 1s;
    ASSERT_EQ(build().result, Result::NoPackage);

    const BuildOutcome again = build();

    EXPECT_EQ(again.result, Result::IoFailed);
    ASSERT_TRUE(again.ioFailure.has_value());
    EXPECT_EQ(again.ioFailure->file(), "splash.uc");
    EXPECT_EQ(entries(system()), std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
}

TEST_F(BuildRun, ASourceThatCannotBeWrittenStopsBeforeTheConfiguration) {
    fs::create_directory(game_ / "milogo" / "Classes" / "SplashNotify.uc");

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::IoFailed);
    ASSERT_TRUE(outcome.ioFailure.has_value());
    EXPECT_EQ(outcome.ioFailure->file(), "SplashNotify.uc");
    EXPECT_FALSE(outcome.cleanedUp);
    EXPECT_TRUE(tool_.starts.empty());
    EXPECT_EQ(entries(system()), std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_TRUE(fs::exists(game_ / "milogo" / "Classes" / "splash.uc"));
}

// A folder of the name is no configuration: the tool is asked for one, and
// when none comes the patched copy cannot be made.
TEST_F(BuildRun, AConfigurationThatCannotBeReadStopsBeforeTheSwap) {
    fs::remove(system() / "UnrealTournament.ini");
    fs::create_directory(system() / "UnrealTournament.ini");
    tool_.endAfter = 1s;

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::IoFailed);
    ASSERT_TRUE(outcome.ioFailure.has_value());
    // Named as the user finds it from the game folder.
    EXPECT_EQ(outcome.ioFailure->file(),
              tavrin::platform::shownPath("System/UnrealTournament.ini"));
    EXPECT_FALSE(outcome.cleanedUp);
    EXPECT_EQ(tool_.starts, std::vector<std::vector<std::string>>{{}});
    EXPECT_TRUE(fs::is_directory(system() / "UnrealTournament.ini"));
}

TEST_F(BuildRun, AConfigurationThatCannotBeMovedAsideLeavesItLive) {
    fs::create_directory(system() / "utaux2.ini");

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::SwapRefused);
    EXPECT_FALSE(outcome.cleanedUp);
    EXPECT_TRUE(tool_.starts.empty());
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
    // Our copy and the journal went with the attempt.
    EXPECT_EQ(entries(system()), (std::set<std::string>{"UnrealTournament.ini", "utaux2.ini"}));
    EXPECT_TRUE(fs::exists(game_ / "milogo" / "Textures" / "logo.pcx"));
}

TEST_F(BuildRun, WithoutAConfigurationTheToolWritesOneFirst) {
    fs::remove(system() / "UnrealTournament.ini");
    tool_.onStart = [this](const std::vector<std::string>& arguments) {
        if (arguments.empty())
            writeFile(system() / "UnrealTournament.ini", kUsers);
        else
            writeFile(system() / "milogo.u", "package");
    };
    tool_.endAfter = 10ms;

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::Built);
    ASSERT_EQ(tool_.starts.size(), 2u);
    EXPECT_TRUE(tool_.starts[0].empty());
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
}

// While the tool compiles, the journal says what was moved: the package, the
// live name and the two files' fingerprints, the live one our copy.
TEST_F(BuildRun, TheJournalNamesWhatIsMovedWhileTheToolRuns) {
    compilesAfter(700ms);
    std::optional<tavrin::build::JournalEntry> journal;
    bool journalThere = false;
    tool_.onStart = [&](const std::vector<std::string>&) {
        journalThere = fs::exists(system() / "tavrin.journal");
        journal = tavrin::build::parseJournal(readFile(system() / "tavrin.journal"));
        liveDuringMake_ = readFile(system() / "UnrealTournament.ini");
    };

    ASSERT_EQ(build().result, Result::Built);

    EXPECT_TRUE(journalThere);
    EXPECT_FALSE(fs::exists(system() / "tavrin.journal"));
#ifdef _WIN32
    // Windows' locks keep everyone else from reading it while it is held.
    return;
#endif
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->package, "milogo");
    EXPECT_EQ(journal->liveName, "UnrealTournament.ini");
    EXPECT_EQ(journal->users, tavrin::build::fingerprintOf(kUsers));
    EXPECT_EQ(journal->patched, tavrin::build::fingerprintOf(liveDuringMake_));
    EXPECT_FALSE(journal->backup.has_value());
    EXPECT_FALSE(fs::exists(system() / "tavrin.journal"));
}

// Another build holds the game folder: this one does nothing at all.
TEST_F(BuildRun, ABusyGameFolderIsLeftAlone) {
    tavrin::platform::LockedFile other((system() / "tavrin.journal").string());
    ASSERT_TRUE(other.held());
    const auto before = entries(game_ / "milogo" / "Classes");

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::Busy);
    EXPECT_TRUE(
        fs::equivalent(tavrin::platform::resolvePath(outcome.configurationFolder), system()));
    EXPECT_TRUE(tool_.starts.empty());
    EXPECT_EQ(entries(game_ / "milogo" / "Classes"), before);
    EXPECT_EQ(entries(system()), (std::set<std::string>{"UnrealTournament.ini", "tavrin.journal"}));
}

// The user stops a tool that hangs: it is ended, the configuration comes
// back, the package folder is cleaned up, and no package counts as built.
TEST_F(BuildRun, AStoppedToolGivesEverythingBack) {
    compilesAfter(500ms);
    tool_.endAfter.reset();
    stopRequested_ = [this] { return clock_.sinceStart() >= 5s; };

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::Stopped);
    EXPECT_EQ(tool_.stops, 1);
    EXPECT_TRUE(outcome.cleanedUp);
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
    EXPECT_EQ(entries(game_.path()), std::set<std::string>{"System"});
}

#ifndef _WIN32
// Where names are case-sensitive the folder may hold two configurations:
// which one the game reads cannot be told, so nothing is touched.
TEST_F(BuildRun, TwoSpellingsOfTheConfigurationBlockTheBuild) {
    writeFile(system() / "unrealtournament.ini", "otra\r\n");
    const auto before = entries(game_ / "milogo" / "Classes");

    const BuildOutcome outcome = build();

    EXPECT_EQ(outcome.result, Result::Blocked);
    EXPECT_EQ(outcome.recovery.kind, tavrin::build::Recovery::Kind::ManySpellings);
    EXPECT_EQ(outcome.recovery.files,
              (std::vector<std::string>{"UnrealTournament.ini", "unrealtournament.ini"}));
    EXPECT_TRUE(tool_.starts.empty());
    EXPECT_EQ(entries(system()),
              (std::set<std::string>{"UnrealTournament.ini", "unrealtournament.ini"}));
    EXPECT_EQ(readFile(system() / "UnrealTournament.ini"), kUsers);
    EXPECT_EQ(entries(game_ / "milogo" / "Classes"), before);
}
#endif

} // namespace
