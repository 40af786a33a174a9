// The server's two lines written into its configuration: the text, the file
// with its dated copy, what a crash at each moment leaves, and the free name
// suggested for a new version.
#include "build/Recovery.h"
#include "build/ServerLines.h"
#include "common/Fingerprint.h"
#include "game/GamePaths.h"
#include "package/Workspace.h"
#include "platform/LockedFile.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/ServerLinesTable.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"
#include "wording/ServerLinesText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
using tavrin::common::fingerprintOf;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::writeFile;
using Text = build::ServerLinesText::Result;
using Result = build::ServerLinesOutcome::Result;

const std::string kName = "milogo";
const std::string kBackupName = "UnrealTournament-copia-20261217-070000.ini";

std::string backupNamer(const std::string& /*live*/) {
    return kBackupName;
}

using ServerCase = tavrin::testing::ServerLinesCase;
using tavrin::testing::ServerLinesTable;

const std::string kServer = "[URL]\r\n"
                            "Port=7777\r\n"
                            "[Engine.GameEngine]\r\n"
                            "CacheSizeMegs=4\r\n"
                            "ServerActors=IpDrv.UdpBeacon\r\n"
                            "ServerPackages=SoldierSkins\r\n"
                            "ServerPackages=BotPack\r\n"
                            "NetWait=10\r\n"
                            "\r\n"
                            "[Core.System]\r\n"
                            "Paths=../System/*.u\r\n";
const std::string kServerWithLines = "[URL]\r\n"
                                     "Port=7777\r\n"
                                     "[Engine.GameEngine]\r\n"
                                     "CacheSizeMegs=4\r\n"
                                     "ServerActors=IpDrv.UdpBeacon\r\n"
                                     "ServerPackages=SoldierSkins\r\n"
                                     "ServerPackages=BotPack\r\n"
                                     "ServerPackages=milogo\r\n"
                                     "ServerActors=milogo.SplashNotify\r\n"
                                     "NetWait=10\r\n"
                                     "\r\n"
                                     "[Core.System]\r\n"
                                     "Paths=../System/*.u\r\n";

std::string withLfOnly(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c != '\r')
            out += c;
    }
    return out;
}

TEST_P(ServerLinesTable, TheTextAndTheFileWithItsCopy) {
    const ServerCase& row = GetParam();
    const build::ServerLinesText edited = build::withServerLines(row.before, kName, row.replacing);
    EXPECT_EQ(edited.result, row.result);
    if (row.result == Text::Changed) {
        EXPECT_EQ(edited.text, row.after);
    }

    // The same through the file: the preview answers what the edit does,
    // the copy holds the old bytes exactly, nothing else is left beside
    // them, and once there the lines are not added again.
    GameFolder game;
    game.writeConfiguration(row.before);
    const fs::path live = game.system() / "UnrealTournament.ini";
    const build::ServerLinesRequest request{tavrin::testing::installationIn(game.rootString()),
                                            live.string(), kName, row.replacing};
    const build::ServerLinesOutcome preview = build::previewServerLines(request);
    const build::ServerLinesOutcome outcome = build::addServerLines(request, backupNamer);
    EXPECT_EQ(preview.result, outcome.result) << "the preview answers what the edit does";
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(game.system()))
        files.insert(entry.path().filename().string());
    switch (row.result) {
    case Text::Changed:
        EXPECT_EQ(outcome.result, Result::Added);
        EXPECT_EQ(readFile(live), row.after);
        EXPECT_EQ(fs::path(outcome.backup), game.system() / kBackupName);
        EXPECT_EQ(readFile(game.system() / kBackupName), row.before);
        EXPECT_EQ(files, (std::set<std::string>{"UnrealTournament.ini", kBackupName}));
        EXPECT_EQ(build::addServerLines({request.game, live.string(), kName, {}}).result,
                  Result::AlreadyThere);
        EXPECT_EQ(readFile(live), row.after);
        break;
    case Text::AlreadyThere:
    case Text::NoSection:
    case Text::UnknownEncoding:
        EXPECT_EQ(outcome.result, row.result == Text::NoSection      ? Result::NoSection
                                  : row.result == Text::AlreadyThere ? Result::AlreadyThere
                                                                     : Result::UnknownEncoding);
        EXPECT_EQ(readFile(live), row.before);
        EXPECT_EQ(files, std::set<std::string>{"UnrealTournament.ini"});
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, ServerLinesTable,
    ::testing::Values(
        ServerCase{"AfterTheLastServerLine", kServer, {}, Text::Changed, kServerWithLines},
        ServerCase{
            "LineFeedsOnly", withLfOnly(kServer), {}, Text::Changed, withLfOnly(kServerWithLines)},
        ServerCase{"NoSection",
                   "[URL]\r\nPort=7777\r\n[Engine.Engine]\r\nServerPackages=BotPack\r\n",
                   {},
                   Text::NoSection,
                   {}},
        ServerCase{"BothLinesThere", kServerWithLines, {}, Text::AlreadyThere, {}},
        ServerCase{"LinesThereInAnotherCase",
                   "[engine.gameengine]\r\nSERVERPACKAGES=MiLogo\r\n"
                   "serveractors=MILOGO.splashnotify\r\n",
                   {},
                   Text::AlreadyThere,
                   {}},
        ServerCase{"OnlyTheActorMissing",
                   "[Engine.GameEngine]\r\nServerPackages=milogo\r\nServerPackages=BotPack\r\n"
                   "NetWait=10\r\n",
                   {},
                   Text::Changed,
                   "[Engine.GameEngine]\r\nServerPackages=milogo\r\nServerPackages=BotPack\r\n"
                   "ServerActors=milogo.SplashNotify\r\nNetWait=10\r\n"},
        ServerCase{"AnEarlierLogoStaysBeside",
                   "[Engine.GameEngine]\r\nServerPackages=viejo\r\n"
                   "ServerActors=viejo.SplashNotify\r\nNetWait=10\r\n",
                   {},
                   Text::Changed,
                   "[Engine.GameEngine]\r\nServerPackages=viejo\r\n"
                   "ServerActors=viejo.SplashNotify\r\nServerPackages=milogo\r\n"
                   "ServerActors=milogo.SplashNotify\r\nNetWait=10\r\n"},
        ServerCase{"AnEarlierLogoReplacedInItsPlace",
                   "[Engine.GameEngine]\r\nServerPackages=viejo\r\nServerPackages=BotPack\r\n"
                   "ServerActors=viejo.SplashNotify\r\nServerActors=IpDrv.UdpBeacon\r\n"
                   "NetWait=10\r\n",
                   {"viejo"},
                   Text::Changed,
                   "[Engine.GameEngine]\r\nServerPackages=milogo\r\nServerPackages=BotPack\r\n"
                   "ServerActors=milogo.SplashNotify\r\nServerActors=IpDrv.UdpBeacon\r\n"
                   "NetWait=10\r\n"},
        ServerCase{"AReplacedLogoWhoseLinesAreThereGoes",
                   "[Engine.GameEngine]\r\nServerPackages=viejo\r\n"
                   "ServerActors=viejo.SplashNotify\r\nServerPackages=milogo\r\n"
                   "ServerActors=milogo.SplashNotify\r\n",
                   {"viejo"},
                   Text::Changed,
                   "[Engine.GameEngine]\r\nServerPackages=milogo\r\n"
                   "ServerActors=milogo.SplashNotify\r\n"},
        ServerCase{"ASectionWithoutServerLines",
                   "[Engine.GameEngine]\r\nCacheSizeMegs=4\r\n\r\n[Core.System]\r\n",
                   {},
                   Text::Changed,
                   "[Engine.GameEngine]\r\nCacheSizeMegs=4\r\nServerPackages=milogo\r\n"
                   "ServerActors=milogo.SplashNotify\r\n\r\n[Core.System]\r\n"},
        ServerCase{"TheLastLineWithoutItsEnd",
                   "; servidor\r\n[Engine.GameEngine]\r\nServerPackages=BotPack",
                   {},
                   Text::Changed,
                   "; servidor\r\n[Engine.GameEngine]\r\nServerPackages=BotPack\r\n"
                   "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n"},
        ServerCase{"OnlyTheSectionIsLookedIn",
                   "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n[Otra]\r\n"
                   "ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n",
                   {},
                   Text::Changed,
                   "[Engine.GameEngine]\r\nServerPackages=BotPack\r\nServerPackages=milogo\r\n"
                   "ServerActors=milogo.SplashNotify\r\n[Otra]\r\nServerPackages=milogo\r\n"
                   "ServerActors=milogo.SplashNotify\r\n"}),
    [](const auto& row) { return std::string(row.param.title); });

TEST(ServerLines, AnExistingCopyIsNeverOverwritten) {
    GameFolder game;
    game.writeConfiguration(kServer);
    writeFile(game.system() / kBackupName, "la copia de otro día");
    const fs::path live = game.system() / "UnrealTournament.ini";
    const build::ServerLinesOutcome outcome = build::addServerLines(
        {tavrin::testing::installationIn(game.rootString()), live.string(), kName, {}},
        backupNamer);
    ASSERT_EQ(outcome.result, Result::Added);
    EXPECT_EQ(readFile(game.system() / kBackupName), "la copia de otro día");
    EXPECT_EQ(fs::path(outcome.backup),
              game.system() / "UnrealTournament-copia-20261217-070000-2.ini");
    EXPECT_EQ(readFile(outcome.backup), kServer);
    EXPECT_EQ(readFile(live), kServerWithLines);
}

TEST(ServerLines, AMissingFileOrABusyFolderChangesNothing) {
    GameFolder game;
    const auto installation = tavrin::testing::installationIn(game.rootString());
    const fs::path live = game.system() / "UnrealTournament.ini";
    EXPECT_EQ(build::addServerLines({installation, live.string(), kName, {}}).result,
              Result::NoConfiguration);

    game.writeConfiguration(kServer);
    {
        // A build holds the game folder.
        tavrin::platform::LockedFile held((game.system() / "tavrin.journal").string());
        ASSERT_TRUE(held.held());
        EXPECT_EQ(build::addServerLines({installation, live.string(), kName, {}}).result,
                  Result::Busy);
    }
    EXPECT_EQ(readFile(live), kServer);
}

#ifndef _WIN32
// Linux layouts only: a Windows tavrin builds with the Windows tool.
// A Linux server started from the game folder reads its tool's folder's
// configuration, or without -nohomedir the per-user one: both are offered,
// the tool's first; only files that are there.
TEST(ServerLines, TheConfigurationsAServerMayRead) {
    tavrin::testing::VariableGuard homeGuard("HOME");
    const tavrin::testing::TempDir home;
    tavrin::testing::setVariable("HOME", home.str().c_str());
    GameFolder game;
    const std::string tool = tavrin::testing::nativeToolPath();
    fs::create_directories((game.root() / tool).parent_path());
    tavrin::testing::placeTool(game.root() / tool);
    const auto files = [&] {
        std::vector<std::string> found;
        for (const std::string& file : build::serverConfigurationFiles(
                 tavrin::testing::installationIn(game.rootString()), home.str()))
            found.push_back(fs::weakly_canonical(tavrin::platform::resolvePath(file)).string());
        return found;
    };
    EXPECT_TRUE(files().empty());

    const fs::path toolsOwn = game.root() / fs::path(tool).parent_path() / "UnrealTournament.ini";
    writeFile(toolsOwn, kServer);
    EXPECT_EQ(files(), std::vector<std::string>{fs::weakly_canonical(toolsOwn).string()});

    const fs::path perUser = home.path() / ".utpg/System/UnrealTournament.ini";
    writeFile(perUser, kServer);
    EXPECT_EQ(files(), (std::vector<std::string>{fs::weakly_canonical(toolsOwn).string(),
                                                 fs::weakly_canonical(perUser).string()}));
}
#endif

TEST(ServerLines, OtherLogosAreThoseWhosePackageIsThere) {
    GameFolder game;
    game.writeConfiguration("[Engine.GameEngine]\r\nServerActors=viejo.SplashNotify\r\n"
                            "ServerActors=borrado.SplashNotify\r\n"
                            "ServerActors=milogo.SplashNotify\r\n"
                            "ServerActors=IpDrv.UdpBeacon\r\n"
                            "[Otra]\r\nServerActors=otro.SplashNotify\r\n");
    for (const char* package : {"viejo.u", "milogo.u", "otro.u"})
        writeFile(game.system() / package, "compiled");
    EXPECT_EQ(build::otherLogos(tavrin::testing::installationIn(game.rootString()),
                                (game.system() / "UnrealTournament.ini").string(), kName),
              std::vector<std::string>{"viejo"});
}

// The moments an edit can be cut off at, each as the files stand then; the
// next start leaves the configuration whole, old or new, and nothing of ours
// beside it but the copy of a finished edit.
struct Moment {
    const char* title;
    bool backupWritten;
    bool freshWritten;
    bool ready;
    bool liveDeleted;
    bool renamed;
    bool finished; // the configuration holds the new text afterwards
};

void PrintTo(const Moment& row, std::ostream* out) {
    *out << row.title;
}

class ServerLinesCrash : public ::testing::TestWithParam<Moment> {};

TEST_P(ServerLinesCrash, TheNextStartLeavesTheConfigurationWhole) {
    const Moment& at = GetParam();
    GameFolder game;
    game.writeConfiguration(kServer);
    const fs::path live = game.system() / "UnrealTournament.ini";
    const fs::path fresh = game.system() / "UnrealTournament.ini.tavrin-nuevo";
    const fs::path backup = game.system() / kBackupName;
    build::ServerLinesJournal journal;
    journal.live = live.string();
    journal.fresh = fresh.string();
    journal.backup = backup.string();
    journal.before = fingerprintOf(kServer);
    journal.after = fingerprintOf(kServerWithLines);
    journal.ready = at.ready;
    writeFile(game.system() / "tavrin.journal", build::serverLinesJournalText(journal));
    if (at.backupWritten)
        writeFile(backup, kServer);
    if (at.freshWritten)
        writeFile(fresh, kServerWithLines);
    if (at.liveDeleted)
        fs::remove(live);
    if (at.renamed)
        fs::rename(fresh, live);

    const build::Recovery recovery = build::recoverAtStart(game.system().string());
    EXPECT_EQ(recovery.kind, build::Recovery::Kind::Nothing);

    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(game.system()))
        files.insert(entry.path().filename().string());
    EXPECT_EQ(readFile(live), at.finished ? kServerWithLines : kServer);
    if (at.finished) {
        EXPECT_EQ(files, (std::set<std::string>{"UnrealTournament.ini", kBackupName}));
        EXPECT_EQ(readFile(backup), kServer);
    } else {
        EXPECT_EQ(files, std::set<std::string>{"UnrealTournament.ini"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ServerLinesCrash,
    ::testing::Values(Moment{"JournalWritten", false, false, false, false, false, false},
                      Moment{"CopyWritten", true, false, false, false, false, false},
                      Moment{"NewFileWritten", true, true, false, false, false, false},
                      Moment{"Ready", true, true, true, false, false, true},
                      Moment{"OldFileDeleted", true, true, true, true, false, true},
                      Moment{"Renamed", true, true, true, true, true, true}),
    [](const auto& row) { return std::string(row.param.title); });

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.insert(entry.path().filename().string());
    return files;
}

// A stop (Ctrl+C on the command line) at each moment the edit asks, until the
// new text is complete: the configuration as it was and nothing of the edit
// left, neither the dated copy nor the new file, though they were on disk
// when the stop came. Past the last question the edit finishes.
TEST(ServerLines, AStopAtAnyMomentPutsTheFileBackAsItWas) {
    bool sawPartialFiles = false;
    for (int stopAt = 1;; ++stopAt) {
        SCOPED_TRACE("stopped at question " + std::to_string(stopAt));
        ASSERT_LT(stopAt, 50) << "the edit never finished";
        GameFolder game;
        game.writeConfiguration(kServer);
        const fs::path live = game.system() / "UnrealTournament.ini";
        int asked = 0;
        std::set<std::string> whenStopped;
        const auto stop = [&] {
            if (++asked != stopAt)
                return false;
            whenStopped = filesIn(game.system());
            return true;
        };
        const build::ServerLinesOutcome outcome = build::addServerLines(
            {tavrin::testing::installationIn(game.rootString()), live.string(), kName, {}},
            backupNamer, stop);
        if (outcome.result == Result::Added) {
            EXPECT_LT(asked, stopAt);
            EXPECT_EQ(readFile(live), kServerWithLines);
            break;
        }
        ASSERT_EQ(outcome.result, Result::Stopped);
        if (whenStopped.contains(kBackupName))
            sawPartialFiles = true;
        EXPECT_EQ(readFile(live), kServer);
        EXPECT_EQ(filesIn(game.system()), std::set<std::string>{"UnrealTournament.ini"});
        EXPECT_EQ(build::recoverAtStart(game.system().string()).kind,
                  build::Recovery::Kind::Nothing);
        EXPECT_EQ(tavrin::serverLinesText(outcome, kName),
                  "Detenido antes de añadir las líneas de milogo: " + outcome.configuration +
                      " está como estaba.");
    }
    // Some stop came once the copy was written, which had then to go.
    EXPECT_TRUE(sawPartialFiles);
}

TEST(ServerLines, AJournalCutShortIsOursAndNothingWasMade) {
    GameFolder game;
    game.writeConfiguration(kServer);
    build::ServerLinesJournal journal;
    journal.live = (game.system() / "UnrealTournament.ini").string();
    const std::string text = build::serverLinesJournalText(journal);
    const fs::path journalPath = game.system() / "tavrin.journal";
    {
        // A build's journal is not ours to settle.
        writeFile(journalPath, "tavrin swap journal 1\n");
        tavrin::platform::LockedFile journalFile(journalPath.string());
        ASSERT_TRUE(journalFile.held());
        EXPECT_FALSE(build::settleServerLinesEdit(journalFile));
        EXPECT_EQ(journalFile.contents(), "tavrin swap journal 1\n");
    }
    writeFile(journalPath, text.substr(0, text.size() / 2));
    {
        tavrin::platform::LockedFile journalFile(journalPath.string());
        ASSERT_TRUE(journalFile.held());
        EXPECT_TRUE(build::settleServerLinesEdit(journalFile));
        EXPECT_EQ(journalFile.contents(), "");
    }
    writeFile(journalPath, text.substr(0, text.size() / 2));
    build::recoverAtStart(game.system().string());
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), kServer);
    EXPECT_FALSE(fs::exists(game.system() / "tavrin.journal"));
}

struct FreeNameCase {
    const char* title;
    std::string name;
    std::vector<std::string> taken; // System/X.u, or X/ for a package folder
    std::string suggested;
};

void PrintTo(const FreeNameCase& row, std::ostream* out) {
    *out << row.title;
}

class FreeName : public ::testing::TestWithParam<FreeNameCase> {};

TEST_P(FreeName, IsTheFirstNameNeitherBuiltNorPrepared) {
    GameFolder game;
    for (const std::string& taken : GetParam().taken) {
        if (taken.back() == '/')
            fs::create_directories(game.root() / taken);
        else
            writeFile(game.system() / (taken + ".u"), "compiled");
    }
    EXPECT_EQ(tavrin::package::freePackageName(tavrin::game::GamePaths(game.rootString()),
                                               GetParam().name),
              GetParam().suggested);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FreeName,
    ::testing::Values(
        FreeNameCase{"Two", "milogo", {"milogo"}, "milogo2"},
        FreeNameCase{
            "PastBuiltAndPrepared", "milogo", {"milogo", "milogo2", "MILOGO3/"}, "milogo4"},
        FreeNameCase{"ANumberIsCountedOn", "milogo7", {"milogo7"}, "milogo8"},
        FreeNameCase{"TooLongForAName", std::string(63, 'a'), {std::string(63, 'a')}, ""}),
    [](const auto& row) { return std::string(row.param.title); });

} // namespace
