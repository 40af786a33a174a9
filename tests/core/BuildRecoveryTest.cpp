#include "build/ConfigPatch.h"
#include "build/Recovery.h"
#include "build/SwapJournal.h"
#include "platform/LockedFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace platform = tavrin::platform;
using Kind = build::Recovery::Kind;
using tavrin::platform::LockedFile;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

const std::string kUsers = "[Engine.GameEngine]\r\nServerPackages=MiMod\r\n"
                           "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\n"
                           "EditPackages=UTServerAdmin\r\nNota=una\nlinea\r\nFinal=sin fin";

std::string patchedUsers() {
    build::ConfigPatcher patcher("milogo");
    std::string out;
    patcher.feed(kUsers, out);
    patcher.finish(out);
    return out;
}

// The game ran on our copy and wrote it back with a change of its own.
const std::string kChanged = "[Engine.GameEngine]\r\nServerPackages=MiMod\r\n"
                             "ServerPackages=Nuevo\r\n[Editor.EditorEngine]\r\n"
                             "EditPackages=UTBrowser\r\nEditPackages=milogo\r\n"
                             "EditPackages=UTServerAdmin\r\nNota=una\r\nlinea\r\nFinal=sin fin\r\n";
// That file without our line, and nothing else changed.
const std::string kChangedKept =
    "[Engine.GameEngine]\r\nServerPackages=MiMod\r\n"
    "ServerPackages=Nuevo\r\n[Editor.EditorEngine]\r\n"
    "EditPackages=UTBrowser\r\n"
    "EditPackages=UTServerAdmin\r\nNota=una\r\nlinea\r\nFinal=sin fin\r\n";
const std::string kBackup = "UnrealTournament-copia.ini";

std::string contentOf(const std::string& key) {
    if (key == "users")
        return kUsers;
    if (key == "patched")
        return patchedUsers();
    if (key == "changed")
        return kChanged;
    if (key == "kept")
        return kChangedKept;
    if (key == "half")
        return patchedUsers().substr(0, 40);
    return key;
}

enum class Journal { None, Started, Patched, CutShort, Backup, ToolWrites };

std::string journalText(Journal journal) {
    build::JournalEntry entry{"milogo",     "UnrealTournament.ini", build::fingerprintOf(kUsers),
                              std::nullopt, std::nullopt,           {}};
    if (journal == Journal::Patched || journal == Journal::Backup)
        entry.patched = build::fingerprintOf(patchedUsers());
    if (journal == Journal::Backup)
        entry.backup = kBackup;
    const std::string text = build::journalText(entry);
    switch (journal) {
    case Journal::None:
        return {};
    case Journal::ToolWrites:
        return build::toolWritesConfigurationText();
    case Journal::CutShort:
        return text.substr(0, 30);
    default:
        return text;
    }
}

using Files = std::map<std::string, std::string>; // name -> content key

struct LeftState {
    const char* label;
    Journal journal;
    Files before;
    Kind kind;
    Files after; // the same as before when the kind blocks building
};

void PrintTo(const LeftState& row, std::ostream* out) {
    *out << row.label;
}

// The System folder as an interrupted build, or an older version, or the
// user, left it; the journal's lock is held as a build holds it.
class RecoveryFrom : public ::testing::TestWithParam<LeftState> {
protected:
    void lay(const Files& files, Journal journal) {
        for (const auto& [name, key] : files)
            writeFile(dir_ / name, contentOf(key));
        if (journal != Journal::None)
            writeFile(dir_ / "tavrin.journal", journalText(journal));
    }

    // What the folder holds, as content keys where they match one.
    Files found() const {
        Files files;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            const std::string name = entry.path().filename().string();
            if (name == "tavrin.journal")
                continue;
            std::string content = readFile(entry.path());
            for (const char* key : {"users", "patched", "changed", "kept", "half"}) {
                if (content == contentOf(key))
                    content = key;
            }
            files[name] = content;
        }
        return files;
    }

    build::Recovery recover() {
        LockedFile journal((dir_ / "tavrin.journal").string());
        EXPECT_TRUE(journal.held());
        return build::recoverConfiguration(dir_.str(), journal,
                                           [](const std::string&) { return kBackup; });
    }

    TempDir dir_;
};

TEST_P(RecoveryFrom, SettlesTheFolderAndCanBeRunAgain) {
    const LeftState& row = GetParam();
    lay(row.before, row.journal);
    const std::string journalBefore = journalText(row.journal);

    const build::Recovery recovery = recover();

    EXPECT_EQ(recovery.kind, row.kind);
    EXPECT_EQ(found(), row.after);
    const std::string journalAfter = readFile(dir_ / "tavrin.journal");
    if (recovery.blocksBuilding()) {
        EXPECT_EQ(journalAfter, journalBefore);
        EXPECT_FALSE(recovery.files.empty());
        return;
    }
    EXPECT_EQ(journalAfter, "");
    if (row.kind == Kind::ToolsFileKept) {
        EXPECT_EQ(recovery.backup, kBackup);
        EXPECT_EQ(recovery.live, "UnrealTournament.ini");
    }
    if (row.kind == Kind::KeptChanges) {
        EXPECT_EQ(recovery.backup, kBackup);
        EXPECT_EQ(recovery.package, "milogo");
        EXPECT_EQ(recovery.live, "UnrealTournament.ini");
    }
    // Done: a second run finds nothing left to do.
    EXPECT_EQ(recover().kind, Kind::Nothing);
    EXPECT_EQ(found(), row.after);
}

// Every moment a build or a recovery can be cut off at, as the files stand
// then; the keeping of a changed file is followed step by step.
INSTANTIATE_TEST_SUITE_P(
    States, RecoveryFrom,
    ::testing::Values(
        LeftState{"WhileTheToolRuns",
                  Journal::Patched,
                  {{"UnrealTournament.ini", "patched"}, {"utaux2.ini", "users"}},
                  Kind::PutBack,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"BetweenTheTwoRenames",
                  Journal::Patched,
                  {{"utaux.ini", "patched"}, {"utaux2.ini", "users"}},
                  Kind::PutBack,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"InsideTheRestore",
                  Journal::Patched,
                  {{"utaux2.ini", "users"}},
                  Kind::PutBack,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"AfterTheRestore",
                  Journal::Patched,
                  {{"UnrealTournament.ini", "users"}},
                  Kind::Nothing,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"BeforeTheFirstRename",
                  Journal::Patched,
                  {{"UnrealTournament.ini", "users"}, {"utaux.ini", "patched"}},
                  Kind::Nothing,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"WhileWritingTheCopy",
                  Journal::Started,
                  {{"UnrealTournament.ini", "users"}, {"utaux.ini", "half"}},
                  Kind::Nothing,
                  {{"UnrealTournament.ini", "users"}}},
        // The tool copies Default.ini: what it left of that copy goes, as
        // it writes it again; anything else under the live name is kept.
        LeftState{"WhileTheToolWritesTheConfiguration",
                  Journal::ToolWrites,
                  {{"UnrealTournament.ini", "half"}, {"Default.ini", "patched"}},
                  Kind::Nothing,
                  {{"Default.ini", "patched"}}},
        LeftState{"AfterTheToolWroteTheConfiguration",
                  Journal::ToolWrites,
                  {{"UnrealTournament.ini", "patched"}, {"Default.ini", "patched"}},
                  Kind::Nothing,
                  {{"Default.ini", "patched"}}},
        LeftState{"NotWhatTheToolWrites",
                  Journal::ToolWrites,
                  {{"UnrealTournament.ini", "users"}, {"Default.ini", "patched"}},
                  Kind::ToolsFileKept,
                  {{kBackup, "users"}, {"Default.ini", "patched"}}},
        LeftState{"WhileTheToolWritesWithoutADefaultIni",
                  Journal::ToolWrites,
                  {{"UnrealTournament.ini", "half"}},
                  Kind::ToolsFileKept,
                  {{kBackup, "half"}}},
        LeftState{
            "BeforeTheToolWritesTheConfiguration", Journal::ToolWrites, {}, Kind::Nothing, {}},
        LeftState{"WhileWritingTheJournal",
                  Journal::CutShort,
                  {{"UnrealTournament.ini", "users"}},
                  Kind::Nothing,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"TheGameChangedTheLiveFile",
                  Journal::Patched,
                  {{"UnrealTournament.ini", "changed"}, {"utaux2.ini", "users"}},
                  Kind::KeptChanges,
                  {{"UnrealTournament.ini", "kept"}, {kBackup, "users"}}},
        LeftState{
            "KeepingAfterTheCleanCopy",
            Journal::Patched,
            {{"UnrealTournament.ini", "changed"}, {"utaux2.ini", "users"}, {"utaux.ini", "kept"}},
            Kind::KeptChanges,
            {{"UnrealTournament.ini", "kept"}, {kBackup, "users"}}},
        LeftState{
            "KeepingAfterTheBackupIsNamed",
            Journal::Backup,
            {{"UnrealTournament.ini", "changed"}, {"utaux2.ini", "users"}, {"utaux.ini", "kept"}},
            Kind::KeptChanges,
            {{"UnrealTournament.ini", "kept"}, {kBackup, "users"}}},
        LeftState{"KeepingAfterTheUsersFileMoved",
                  Journal::Backup,
                  {{"UnrealTournament.ini", "changed"}, {kBackup, "users"}, {"utaux.ini", "kept"}},
                  Kind::KeptChanges,
                  {{"UnrealTournament.ini", "kept"}, {kBackup, "users"}}},
        LeftState{"KeepingAfterTheLiveFileWent",
                  Journal::Backup,
                  {{kBackup, "users"}, {"utaux.ini", "kept"}},
                  Kind::KeptChanges,
                  {{"UnrealTournament.ini", "kept"}, {kBackup, "users"}}},
        LeftState{"KeepingDone",
                  Journal::Backup,
                  {{"UnrealTournament.ini", "kept"}, {kBackup, "users"}},
                  Kind::KeptChanges,
                  {{"UnrealTournament.ini", "kept"}, {kBackup, "users"}}},
        LeftState{"AnOlderVersionsLeftover",
                  Journal::None,
                  {{"UnrealTournament.ini", "patched"}, {"utaux2.ini", "users"}},
                  Kind::PutBack,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"AnOlderVersionsLeftoverAlone",
                  Journal::None,
                  {{"utaux2.ini", "users"}},
                  Kind::PutBack,
                  {{"UnrealTournament.ini", "users"}}},
        LeftState{"ASetAsideFileNoJournalExplains",
                  Journal::None,
                  {{"UnrealTournament.ini", "changed"}, {"utaux2.ini", "users"}},
                  Kind::UnknownSetAside,
                  {{"UnrealTournament.ini", "changed"}, {"utaux2.ini", "users"}}},
        LeftState{"ACopyNoJournalExplains",
                  Journal::None,
                  {{"UnrealTournament.ini", "users"}, {"utaux.ini", "mine"}},
                  Kind::UnknownCopy,
                  {{"UnrealTournament.ini", "users"}, {"utaux.ini", "mine"}}},
        LeftState{"NothingToDo",
                  Journal::None,
                  {{"UnrealTournament.ini", "users"}},
                  Kind::Nothing,
                  {{"UnrealTournament.ini", "users"}}}),
    [](const auto& row) { return std::string(row.param.label); });

#ifndef _WIN32
// Which of two spellings the game reads cannot be told: nothing is touched,
// the journal included.
TEST(Recovery, TwoSpellingsChangeNothing) {
    TempDir dir;
    writeFile(dir / "UnrealTournament.ini", patchedUsers());
    writeFile(dir / "unrealtournament.ini", kUsers);
    writeFile(dir / "utaux2.ini", kUsers);
    writeFile(dir / "tavrin.journal", journalText(Journal::Patched));
    LockedFile journal((dir / "tavrin.journal").string());

    const build::Recovery recovery = build::recoverConfiguration(dir.str(), journal);

    EXPECT_EQ(recovery.kind, Kind::ManySpellings);
    EXPECT_EQ(recovery.files,
              (std::vector<std::string>{"UnrealTournament.ini", "unrealtournament.ini"}));
    EXPECT_EQ(readFile(dir / "UnrealTournament.ini"), patchedUsers());
    EXPECT_EQ(readFile(dir / "unrealtournament.ini"), kUsers);
    EXPECT_EQ(readFile(dir / "utaux2.ini"), kUsers);
    EXPECT_EQ(readFile(dir / "tavrin.journal"), journalText(Journal::Patched));
}
#endif

// A backup name that is taken gets a number: nothing is ever replaced.
TEST(Recovery, NeverReplacesAFileWithTheBackup) {
    TempDir dir;
    writeFile(dir / "UnrealTournament.ini", kChanged);
    writeFile(dir / "utaux2.ini", kUsers);
    writeFile(dir / kBackup, "mine");
    writeFile(dir / "tavrin.journal", journalText(Journal::Patched));
    LockedFile journal((dir / "tavrin.journal").string());

    const build::Recovery recovery =
        build::recoverConfiguration(dir.str(), journal, [](const std::string&) { return kBackup; });

    EXPECT_EQ(recovery.backup, "UnrealTournament-copia-2.ini");
    EXPECT_EQ(readFile(dir / kBackup), "mine");
    EXPECT_EQ(readFile(dir / "UnrealTournament-copia-2.ini"), kUsers);
}

TEST(Recovery, TheDatedBackupKeepsTheExtension) {
    const std::string name = build::datedBackupName("UnrealTournament.ini");
    ASSERT_EQ(name.size(), std::string("UnrealTournament-copia-20261216-201503.ini").size());
    EXPECT_EQ(name.substr(0, 23), "UnrealTournament-copia-");
    EXPECT_EQ(name.substr(name.size() - 4), ".ini");
}

// At start-up: what a crash left is settled and the journal goes; a folder
// another build holds is left to it.
TEST(RecoveryAtStart, PutsTheUsersFileBackAndRemovesTheJournal) {
    TempDir dir;
    writeFile(dir / "UnrealTournament.ini", patchedUsers());
    writeFile(dir / "utaux2.ini", kUsers);
    writeFile(dir / "tavrin.journal", journalText(Journal::Patched));

    EXPECT_EQ(build::recoverAtStart(dir.str()).kind, Kind::PutBack);

    EXPECT_EQ(tavrin::testing::entries(dir.path()), std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_EQ(readFile(dir / "UnrealTournament.ini"), kUsers);
}

TEST(RecoveryAtStart, LeavesAFolderAnotherBuildHolds) {
    TempDir dir;
    writeFile(dir / "UnrealTournament.ini", patchedUsers());
    writeFile(dir / "utaux2.ini", kUsers);
    writeFile(dir / "tavrin.journal", journalText(Journal::Patched));
    LockedFile other((dir / "tavrin.journal").string());
    ASSERT_TRUE(other.held());

    EXPECT_EQ(build::recoverAtStart(dir.str()).kind, Kind::Nothing);

    EXPECT_EQ(readFile(dir / "UnrealTournament.ini"), patchedUsers());
    EXPECT_EQ(readFile(dir / "utaux2.ini"), kUsers);
}

TEST(RecoveryAtStart, CreatesNothingInATidyFolder) {
    TempDir dir;
    writeFile(dir / "UnrealTournament.ini", kUsers);

    EXPECT_EQ(build::recoverAtStart(dir.str()).kind, Kind::Nothing);

    EXPECT_EQ(tavrin::testing::entries(dir.path()), std::set<std::string>{"UnrealTournament.ini"});
}

struct Removal {
    const char* label;
    std::string live;
    std::string kept;
};

void PrintTo(const Removal& row, std::ostream* out) {
    *out << row.label;
}

class PackageLines : public ::testing::TestWithParam<Removal> {};

TEST_P(PackageLines, OnlyOurLineAfterEachAnchorGoes) {
    EXPECT_EQ(build::withoutPackageLines(GetParam().live, "milogo"), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackageLines,
    ::testing::Values(Removal{"AfterEachAnchor",
                              "EditPackages=UTBrowser\r\nEditPackages=milogo\r\nA=1\r\n"
                              "EditPackages=UTBrowser\r\nEditPackages=milogo\r\n",
                              "EditPackages=UTBrowser\r\nA=1\r\nEditPackages=UTBrowser\r\n"},
                      Removal{"LineFeedsOnly", "EditPackages=UTBrowser\nEditPackages=milogo\nA=1\n",
                              "EditPackages=UTBrowser\nA=1\n"},
                      // What the patch makes of an anchor that ends the file.
                      Removal{"LastLineWithoutEnd", "EditPackages=UTBrowser\r\nEditPackages=milogo",
                              "EditPackages=UTBrowser"},
                      Removal{"ElsewhereItStays",
                              "EditPackages=milogo\r\nEditPackages=UTBrowser\r\nB=2\r\n",
                              "EditPackages=milogo\r\nEditPackages=UTBrowser\r\nB=2\r\n"},
                      Removal{"AnotherPackageStays",
                              "EditPackages=UTBrowser\r\nEditPackages=milogo2\r\n",
                              "EditPackages=UTBrowser\r\nEditPackages=milogo2\r\n"}),
    [](const auto& row) { return std::string(row.param.label); });

// Whatever the line ends, taking the package lines out of a patched copy
// gives the user's text back.
TEST(PackageLinesRoundTrip, UndoesThePatch) {
    for (const std::string users :
         {"A=1\r\nEditPackages=UTBrowser\r\nB=2\r\n", "A=1\nEditPackages=UTBrowser\nB=2",
          "EditPackages=UTBrowser\rEditPackages=UTBrowser\n\r\n", "A=1\nEditPackages=UTBrowser"}) {
        build::ConfigPatcher patcher("milogo");
        std::string patched;
        patcher.feed(users, patched);
        patcher.finish(patched);
        ASSERT_NE(patched, users);
        EXPECT_EQ(build::withoutPackageLines(patched, "milogo"), users);
    }
}

// The files a build wrote into its package folder are in its journal, and a
// recovery hands them on to the clean-up; a line cut short names none.
TEST(SwapJournal, NamesThePackageFilesTheBuildWrote) {
    build::JournalEntry entry{"milogo",
                              "UnrealTournament.ini",
                              build::fingerprintOf(kUsers),
                              build::fingerprintOf(patchedUsers()),
                              std::nullopt,
                              {}};
    entry.packageFiles = {{"Classes\\splash.uc", build::fingerprintOf("clase")},
                          {"Textures\\logo.pcx", build::fingerprintOf("logo")}};
    const std::string text = build::journalText(entry);
    EXPECT_EQ(build::parseJournal(text), entry);
    const std::size_t second = text.find("file ", text.find("file ") + 1);
    const auto cut = build::parseJournal(text.substr(0, second + 8));
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->packageFiles.size(), 1U);
    EXPECT_FALSE(cut->patched.has_value());

    TempDir dir;
    writeFile(dir / "UnrealTournament.ini", patchedUsers());
    writeFile(dir / "utaux2.ini", kUsers);
    writeFile(dir / "tavrin.journal", text);
    const build::Recovery recovery = build::recoverAtStart(dir.str());
    EXPECT_EQ(recovery.kind, build::Recovery::Kind::PutBack);
    EXPECT_EQ(recovery.packageFiles, entry.packageFiles);
}

// A journal cut short anywhere is either no journal or one that says only
// what was complete on disk.
TEST(SwapJournal, ACutAnywhereNeverInventsAStep) {
    build::JournalEntry entry{"milogo",
                              "UnrealTournament.ini",
                              build::fingerprintOf(kUsers),
                              build::fingerprintOf(patchedUsers()),
                              kBackup,
                              {}};
    const std::string text = build::journalText(entry);
    ASSERT_EQ(build::parseJournal(text), entry);
    const std::size_t header = text.find("patched ");
    const std::size_t backup = text.find("backup ");
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        const auto parsed = build::parseJournal(text.substr(0, cut));
        if (cut < header) {
            EXPECT_FALSE(parsed.has_value()) << cut;
            continue;
        }
        ASSERT_TRUE(parsed.has_value()) << cut;
        EXPECT_EQ(parsed->patched.has_value(), cut >= backup) << cut;
        EXPECT_FALSE(parsed->backup.has_value()) << cut;
    }
}

} // namespace
