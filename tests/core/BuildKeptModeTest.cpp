// A server's configuration holds AdminPassword and is often readable by its
// owner only: every file that takes its place, or keeps a copy of it, has its
// owner, group and permissions, through a build, a recovery and an edit of
// the server's lines.
#include "build/Recovery.h"
#include "build/ServerLines.h"
#include "build/SwapJournal.h"
#include "common/Fingerprint.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace platform = tavrin::platform;
namespace support = tavrin::testing;
using support::readFile;
using support::writeFile;
using tavrin::common::fingerprintOf;

constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;
// A user and group of the system's that the test's own are not.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

const std::string kServer = "[Engine.GameEngine]\r\nServerPackages=BotPack\r\n"
                            "AdminPassword=secreto\r\n";

fs::perms modeOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

struct Owner {
    uid_t user = 0;
    gid_t group = 0;
    bool operator==(const Owner&) const = default;
};

Owner ownerOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid};
}

// The file given mode 0600 and, when the test runs as root, another user.
Owner makePrivate(const fs::path& path) {
    fs::permissions(path, kOwnerOnly);
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(path.c_str(), kOtherUser, kOtherGroup), 0);
    }
    return ownerOf(path);
}

TEST(KeptMode, TheServerLinesEditKeepsTheFileAndItsCopyPrivate) {
    const support::GameFolder game;
    game.writeConfiguration(kServer);
    const fs::path live = game.system() / "UnrealTournament.ini";
    const Owner owner = makePrivate(live);

    const build::ServerLinesOutcome outcome = build::addServerLines(
        {support::installationIn(game.rootString()), live.string(), "milogo", {}});

    ASSERT_EQ(outcome.result, build::ServerLinesOutcome::Result::Added);
    EXPECT_NE(readFile(live), kServer);
    EXPECT_EQ(modeOf(live), kOwnerOnly);
    EXPECT_EQ(ownerOf(live), owner);
    const fs::path backup = outcome.backup;
    EXPECT_EQ(readFile(backup), kServer);
    EXPECT_EQ(modeOf(backup), kOwnerOnly);
    EXPECT_EQ(ownerOf(backup), owner);
}

TEST(KeptMode, TheBuildsPatchedCopyIsAsPrivateAsTheUsersFile) {
    const support::GameFolder game({support::ToolPlacement::Link});
    game.writeConfiguration(support::stockConfiguration());
    const fs::path live = game.system() / "UnrealTournament.ini";
    const Owner owner = makePrivate(live);
    support::prepareLogoPackage(game.rootString(), "milogo");
    fs::perms modeWhileLive{};
    std::string liveWhileBuilding;

    ASSERT_TRUE(support::buildOnce(game.rootString(), "milogo", [&] {
        modeWhileLive = modeOf(live);
        liveWhileBuilding = readFile(live);
    }));

    EXPECT_NE(liveWhileBuilding.find("EditPackages=milogo"), std::string::npos);
    EXPECT_EQ(modeWhileLive, kOwnerOnly);
    EXPECT_EQ(readFile(live), support::stockConfiguration());
    EXPECT_EQ(modeOf(live), kOwnerOnly);
    EXPECT_EQ(ownerOf(live), owner);
}

// Run by another user, who may write the file but cannot give a new one its
// owner: the edit says so and writes nothing, rather than hand root's file to
// that user.
TEST(KeptModeDeathTest, AFileWhoseOwnerCannotBeKeptIsLeftAsItIs) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run a part of the test as another user";
    const support::GameFolder game;
    game.writeConfiguration(kServer);
    const fs::path live = game.system() / "UnrealTournament.ini";
    for (const fs::path& folder : {game.root(), game.system()})
        fs::permissions(folder, fs::perms::all);
    fs::permissions(live, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                              fs::perms::others_write);
    const auto installation = support::installationIn(game.rootString());

    EXPECT_EXIT(
        {
            if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0)
                std::_Exit(2);
            const build::ServerLinesOutcome outcome =
                build::addServerLines({installation, live.string(), "milogo", {}});
            std::_Exit(outcome.result == build::ServerLinesOutcome::Result::OwnerNotKept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readFile(live), kServer);
    EXPECT_EQ(ownerOf(live), (Owner{0, 0}));
    EXPECT_EQ(support::entries(game.system()), std::set<std::string>{"UnrealTournament.ini"});
}

// A linked configuration: the user's bytes wait aside in a file of their
// own while the patched copy is written through the link.
TEST(KeptMode, TheUsersBytesAsideFromALinkedFileStayPrivate) {
    const support::GameFolder game({support::ToolPlacement::Link});
    const fs::path target = game.beside("UnrealTournament.ini");
    writeFile(target, support::stockConfiguration());
    const Owner owner = makePrivate(target);
    // The server's account made the link to its own file.
    const fs::path link = game.system() / "UnrealTournament.ini";
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), owner.user, owner.group), 0);
    support::prepareLogoPackage(game.rootString(), "milogo");
    fs::perms asideMode{};
    Owner asideOwner;

    ASSERT_TRUE(support::buildOnce(game.rootString(), "milogo", [&] {
        asideMode = modeOf(game.system() / "utaux2.ini");
        asideOwner = ownerOf(game.system() / "utaux2.ini");
    }));

    EXPECT_EQ(asideMode, kOwnerOnly);
    EXPECT_EQ(asideOwner, owner);
    EXPECT_EQ(readFile(target), support::stockConfiguration());
    EXPECT_EQ(modeOf(target), kOwnerOnly);
    EXPECT_EQ(ownerOf(target), owner);
}

// The game changed our copy while the build was killed: the kept file takes
// the live name with the user's owner and mode, and the user's older file,
// kept beside it, keeps its own.
TEST(KeptMode, ARecoveryThatKeepsTheGamesChangesKeepsThemPrivate) {
    const support::TempDir dir;
    const std::string users = "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\n";
    const std::string changed =
        "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\nEditPackages=milogo\r\nNuevo=1\r\n";
    writeFile(dir / "UnrealTournament.ini", changed);
    writeFile(dir / "utaux2.ini", users);
    const Owner owner = makePrivate(dir / "UnrealTournament.ini");
    makePrivate(dir / "utaux2.ini");
    build::JournalEntry entry;
    entry.package = "milogo";
    entry.liveName = "UnrealTournament.ini";
    entry.users = fingerprintOf(users);
    entry.patched = fingerprintOf("the patched copy");
    writeFile(dir / "tavrin.journal", build::journalText(entry));

    const build::Recovery recovery = build::recoverAtStart(dir.str());

    ASSERT_EQ(recovery.kind, build::Recovery::Kind::KeptChanges);
    EXPECT_EQ(readFile(dir / "UnrealTournament.ini"),
              "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\nNuevo=1\r\n");
    EXPECT_EQ(modeOf(dir / "UnrealTournament.ini"), kOwnerOnly);
    EXPECT_EQ(ownerOf(dir / "UnrealTournament.ini"), owner);
    EXPECT_EQ(readFile(dir / recovery.backup), users);
    EXPECT_EQ(modeOf(dir / recovery.backup), kOwnerOnly);
    EXPECT_EQ(ownerOf(dir / recovery.backup), owner);
}

// A linked configuration, as a container mounts one: the file it leads to
// is given its new bytes in one step and stays its owner's.
TEST(KeptMode, AReplacedFileKeepsItsOwner) {
    const support::TempDir dir;
    writeFile(dir / "archivo.ini", kServer);
    const Owner owner = makePrivate(dir / "archivo.ini");

    ASSERT_TRUE(platform::replaceContents((dir / "archivo.ini").string(), "nuevo\r\n"));

    EXPECT_EQ(readFile(dir / "archivo.ini"), "nuevo\r\n");
    EXPECT_EQ(modeOf(dir / "archivo.ini"), kOwnerOnly);
    EXPECT_EQ(ownerOf(dir / "archivo.ini"), owner);
}

TEST(KeptMode, AFileOfTheProgramsTakesAnothersOwnerAndMode) {
    const support::TempDir dir;
    writeFile(dir / "modelo.ini", kServer);
    writeFile(dir / "nuevo.ini", "nuevo");
    fs::permissions(dir / "nuevo.ini", fs::perms::all);
    const Owner owner = makePrivate(dir / "modelo.ini");

    ASSERT_TRUE(
        platform::keepOwnerAndMode((dir / "nuevo.ini").string(), (dir / "modelo.ini").string()));

    EXPECT_EQ(modeOf(dir / "nuevo.ini"), kOwnerOnly);
    EXPECT_EQ(ownerOf(dir / "nuevo.ini"), owner);
    EXPECT_TRUE(platform::canKeepOwner((dir / "modelo.ini").string()) || ::geteuid() != 0);
}

} // namespace
#endif
