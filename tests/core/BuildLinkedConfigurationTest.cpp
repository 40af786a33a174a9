// A game configuration that is a link to a file kept elsewhere, as servers
// often have it: a build, its restore and every recovery leave the link a
// link to the same file, and that file gets what a configuration of its own
// would get. Links to files are a privilege on Windows; the rows run where
// anyone may make them.

#ifndef _WIN32

#include "build/ConfigPatch.h"
#include "build/Recovery.h"
#include "build/SwapJournal.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace platform = tavrin::platform;
using Kind = build::Recovery::Kind;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::ToolPlacement;
using tavrin::testing::writeFile;

const std::string kBackup = "UnrealTournament-copia.ini";

std::string patched(const std::string& users) {
    build::ConfigPatcher patcher("milogo");
    std::string out;
    patcher.feed(users, out);
    patcher.finish(out);
    return out;
}

const std::string kUsers = tavrin::testing::stockConfiguration();
// The game ran on our copy and wrote a change of its own into it.
const std::string kChanged = "; cambiado por el juego\r\n" + patched(kUsers);
const std::string kKept = "; cambiado por el juego\r\n" + kUsers;

enum class LinkKind {
    Absolute,        // to a file in another folder, by its full path
    Relative,        // the same, as "../servidor/UnrealTournament.ini"
    Chain,           // to a link that leads to the file
    InTheSameFolder, // to another file of the System folder
};

struct LinkedGame {
    explicit LinkedGame(LinkKind kind) : game({.tool = ToolPlacement::Link}) {
        fs::create_directories(game.beside("servidor"));
        target = kind == LinkKind::InTheSameFolder ? game.system() / "servidor.ini"
                                                   : game.beside("servidor") / "server.ini";
        writeFile(target, kUsers);
        switch (kind) {
        case LinkKind::Absolute:
        case LinkKind::InTheSameFolder:
            linkText = target;
            break;
        case LinkKind::Relative:
            linkText = fs::path("..") / ".." / "servidor" / "server.ini";
            break;
        case LinkKind::Chain:
            fs::create_symlink(target, game.beside("servidor") / "enlace.ini");
            linkText = game.beside("servidor") / "enlace.ini";
            break;
        }
        fs::create_symlink(linkText, live());
    }

    fs::path live() const { return game.system() / "UnrealTournament.ini"; }

    // The live name is still the same link, and leads to the same file.
    void expectStillLinked() const {
        ASSERT_TRUE(fs::is_symlink(fs::symlink_status(live())));
        EXPECT_EQ(fs::read_symlink(live()), linkText);
        EXPECT_EQ(fs::canonical(live()), fs::canonical(target));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    }

    // The System folder's entries other than the link and the linked file,
    // and the linked file's folder's: nothing of ours is left in either.
    std::map<std::string, std::string> systemFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(game.system())) {
            const fs::path path = entry.path();
            if (path == live() || path == target || path.filename() == "ucc.exe" ||
                path.filename() == "tavrin.journal" || path.extension() == ".log" ||
                path.extension() == ".u")
                continue;
            files[path.filename().string()] = readFile(path);
        }
        return files;
    }

    // The linked file's folder, when it is not the System folder, which
    // systemFiles() tells of.
    std::set<std::string> targetFolder() const {
        std::set<std::string> names;
        if (fs::equivalent(target.parent_path(), game.system()))
            return names;
        for (const auto& entry : fs::directory_iterator(target.parent_path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    GameFolder game;
    fs::path target;
    fs::path linkText;
};

const LinkKind kLinkKinds[] = {LinkKind::Absolute, LinkKind::Relative, LinkKind::Chain,
                               LinkKind::InTheSameFolder};

std::string linkLabel(LinkKind kind) {
    switch (kind) {
    case LinkKind::Absolute:
        return "Absolute";
    case LinkKind::Relative:
        return "Relative";
    case LinkKind::Chain:
        return "Chain";
    case LinkKind::InTheSameFolder:
        return "InTheSameFolder";
    }
    return {};
}

// A whole build: while the tool runs, the link leads to the patched bytes;
// afterwards to the user's, byte for byte, with its permissions, and nothing
// of the swap is left on either side of the link.
class LinkedBuild : public ::testing::TestWithParam<LinkKind> {};

TEST_P(LinkedBuild, SwapAndRestoreWriteThroughTheLink) {
    LinkedGame linked(GetParam());
    fs::permissions(linked.target,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::set<std::string> besideBefore = linked.targetFolder();
    const std::string base =
        tavrin::testing::prepareLogoPackage(linked.game.rootString(), "milogo");

    bool looked = false;
    const bool built = tavrin::testing::buildOnce(base, "milogo", [&] {
        looked = true;
        linked.expectStillLinked();
        EXPECT_EQ(readFile(linked.target), patched(kUsers));
        EXPECT_EQ(readFile(linked.game.system() / "utaux2.ini"), kUsers);
    });

    EXPECT_TRUE(looked);
    EXPECT_TRUE(built);
    linked.expectStillLinked();
    EXPECT_EQ(readFile(linked.target), kUsers);
    EXPECT_EQ(fs::status(linked.target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(linked.systemFiles(), (std::map<std::string, std::string>{}));
    EXPECT_EQ(linked.targetFolder(), besideBefore);
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedBuild, ::testing::ValuesIn(kLinkKinds),
                         [](const auto& row) { return linkLabel(row.param); });

enum class Journal { None, Patched, Backup };

// What a moment of a build, or of a recovery, through the link leaves: the
// linked file's content and the System folder's own files; and what the
// recovery then makes of it.
struct LinkedMoment {
    const char* label;
    Journal journal;
    std::string target;
    std::map<std::string, std::string> files;
    Kind kind;
    std::string targetAfter;
    std::map<std::string, std::string> filesAfter;
};

void PrintTo(const LinkedMoment& row, std::ostream* out) {
    *out << row.label;
}

std::string journalText(Journal journal) {
    if (journal == Journal::None)
        return {};
    build::JournalEntry entry{"milogo",
                              "UnrealTournament.ini",
                              build::fingerprintOf(kUsers),
                              build::fingerprintOf(patched(kUsers)),
                              std::nullopt,
                              {}};
    if (journal == Journal::Backup)
        entry.backup = kBackup;
    return build::journalText(entry);
}

class LinkedRecovery : public ::testing::TestWithParam<std::tuple<LinkKind, LinkedMoment>> {};

TEST_P(LinkedRecovery, LeavesTheLinkALinkAndItsFileRight) {
    const auto& [kind, row] = GetParam();
    LinkedGame linked(kind);
    writeFile(linked.target, row.target);
    for (const auto& [name, content] : row.files)
        writeFile(linked.game.system() / name, content);
    const std::string journalPath = (linked.game.system() / "tavrin.journal").string();
    if (row.journal != Journal::None)
        writeFile(journalPath, journalText(row.journal));
    const std::set<std::string> besideBefore = linked.targetFolder();

    const auto recover = [&] {
        platform::LockedFile journal(journalPath);
        EXPECT_TRUE(journal.held());
        return build::recoverConfiguration(linked.game.system().string(), journal,
                                           [](const std::string&) { return kBackup; });
    };
    const build::Recovery recovery = recover();

    EXPECT_EQ(recovery.kind, row.kind);
    linked.expectStillLinked();
    EXPECT_EQ(readFile(linked.target), row.targetAfter);
    EXPECT_EQ(linked.systemFiles(), row.filesAfter);
    EXPECT_EQ(linked.targetFolder(), besideBefore);
    if (row.filesAfter.contains(kBackup)) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(linked.game.system() / kBackup)));
        EXPECT_EQ(recovery.backup, kBackup);
    }
    // Done: a second run finds nothing left to do.
    EXPECT_EQ(recover().kind, Kind::Nothing);
    linked.expectStillLinked();
    EXPECT_EQ(readFile(linked.target), row.targetAfter);
}

using Files = std::map<std::string, std::string>;

const LinkedMoment kMoments[] = {
    {"BeforeTheLinkedFileIsWritten", Journal::Patched, kUsers,
     Files{{"utaux.ini", patched(kUsers)}, {"utaux2.ini", kUsers}}, Kind::PutBack, kUsers, Files{}},
    {"WhileTheToolRuns", Journal::Patched, patched(kUsers), Files{{"utaux2.ini", kUsers}},
     Kind::PutBack, kUsers, Files{}},
    {"BeforeTheCopyGoes", Journal::Patched, patched(kUsers),
     Files{{"utaux.ini", patched(kUsers)}, {"utaux2.ini", kUsers}}, Kind::PutBack, kUsers, Files{}},
    {"InsideTheRestore", Journal::Patched, kUsers, Files{{"utaux2.ini", kUsers}}, Kind::PutBack,
     kUsers, Files{}},
    {"TheGameChangedTheLinkedFile", Journal::Patched, kChanged, Files{{"utaux2.ini", kUsers}},
     Kind::KeptChanges, kKept, Files{{kBackup, kUsers}}},
    {"KeepingAfterTheBackupIsNamed", Journal::Backup, kChanged,
     Files{{"utaux2.ini", kUsers}, {"utaux.ini", kKept}}, Kind::KeptChanges, kKept,
     Files{{kBackup, kUsers}}},
    {"KeepingAfterTheUsersFileMoved", Journal::Backup, kChanged,
     Files{{kBackup, kUsers}, {"utaux.ini", kKept}}, Kind::KeptChanges, kKept,
     Files{{kBackup, kUsers}}},
    {"KeepingDone", Journal::Backup, kKept, Files{{kBackup, kUsers}}, Kind::KeptChanges, kKept,
     Files{{kBackup, kUsers}}},
    {"AnOlderVersionsLeftover", Journal::None, patched(kUsers), Files{{"utaux2.ini", kUsers}},
     Kind::PutBack, kUsers, Files{}},
};

INSTANTIATE_TEST_SUITE_P(Moments, LinkedRecovery,
                         ::testing::Combine(::testing::ValuesIn(kLinkKinds),
                                            ::testing::ValuesIn(kMoments)),
                         [](const auto& row) {
                             return linkLabel(std::get<0>(row.param)) +
                                    std::get<1>(row.param).label;
                         });

// What the swap takes for a linked configuration: only a link that leads,
// however, to a regular file.
struct LinkedFileCase {
    const char* label;
    // Makes the entry "entrada" in the folder; returns the file it should lead
    // to, empty when it leads to none.
    fs::path (*make)(const fs::path& folder);
};

void PrintTo(const LinkedFileCase& row, std::ostream* out) {
    *out << row.label;
}

class LinkedFile : public ::testing::TestWithParam<LinkedFileCase> {};

TEST_P(LinkedFile, IsTheFileALinkLeadsTo) {
    tavrin::testing::TempDir dir;
    const fs::path expected = GetParam().make(dir.path());
    const std::string found = platform::linkedFile((dir / "entrada").string());
    if (expected.empty())
        EXPECT_EQ(found, "");
    else
        EXPECT_EQ(fs::path(found), fs::canonical(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LinkedFile,
    ::testing::Values(LinkedFileCase{"ARegularFile",
                                     [](const fs::path& folder) {
                                         writeFile(folder / "entrada", kUsers);
                                         return fs::path();
                                     }},
                      LinkedFileCase{"ALinkToAFile",
                                     [](const fs::path& folder) {
                                         writeFile(folder / "otra" / "archivo.ini", kUsers);
                                         fs::create_symlink(folder / "otra" / "archivo.ini",
                                                            folder / "entrada");
                                         return folder / "otra" / "archivo.ini";
                                     }},
                      LinkedFileCase{"AChainOfLinks",
                                     [](const fs::path& folder) {
                                         writeFile(folder / "archivo.ini", kUsers);
                                         fs::create_symlink("archivo.ini", folder / "medio");
                                         fs::create_symlink("medio", folder / "entrada");
                                         return folder / "archivo.ini";
                                     }},
                      LinkedFileCase{"ALinkToNothing",
                                     [](const fs::path& folder) {
                                         fs::create_symlink(folder / "falta.ini",
                                                            folder / "entrada");
                                         return fs::path();
                                     }},
                      LinkedFileCase{"ALinkToAFolder",
                                     [](const fs::path& folder) {
                                         fs::create_directories(folder / "carpeta");
                                         fs::create_symlink(folder / "carpeta", folder / "entrada");
                                         return fs::path();
                                     }}),
    [](const auto& row) { return std::string(row.param.label); });

// The one-step write is for the linked file itself: a link there is neither
// followed nor touched, and what it leads to keeps its bytes.
TEST(ReplaceContents, RefusesALinkAndLeavesWhatItLeadsTo) {
    tavrin::testing::TempDir dir;
    writeFile(dir / "archivo.ini", kUsers);
    fs::create_symlink(dir / "archivo.ini", dir / "enlace.ini");
    const platform::Status replaced =
        platform::replaceContents((dir / "enlace.ini").string(), "otro");
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.failure(), platform::ErrorKind::UnexpectedLink);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "enlace.ini")));
    EXPECT_EQ(readFile(dir / "archivo.ini"), kUsers);
    EXPECT_EQ(tavrin::testing::entries(dir.path()),
              (std::set<std::string>{"archivo.ini", "enlace.ini"}));
}

TEST(ReplaceContents, GivesTheFileItsNewBytesAndLeavesNothingBeside) {
    tavrin::testing::TempDir dir;
    writeFile(dir / "archivo.ini", kUsers);
    ASSERT_TRUE(platform::replaceContents((dir / "archivo.ini").string(), "nuevo\r\n"));
    EXPECT_EQ(readFile(dir / "archivo.ini"), "nuevo\r\n");
    EXPECT_EQ(tavrin::testing::entries(dir.path()), (std::set<std::string>{"archivo.ini"}));
}

} // namespace

#endif
