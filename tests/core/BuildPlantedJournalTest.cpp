// A journal is read as whoever can write the game folder wrote it: the
// game's account, while tavrin may run as root. Whatever it names, the
// start-up recovery touches no byte outside the game folder and none of the
// game folder's files but the ones it made itself.
#include "build/Recovery.h"
#include "build/ServerLines.h"
#include "build/StartRecovery.h"
#include "build/SwapJournal.h"
#include "common/Fingerprint.h"
#include "package/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/ServerStandIn.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"
#include "wording/RecoveryText.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace platform = tavrin::platform;
namespace support = tavrin::testing;
using tavrin::common::fingerprintOf;
using Kind = build::Recovery::Kind;
using support::readFile;
using support::writeFile;

const std::string kOutside = "root:x:0:0:root:/root:/bin/bash\n";
const std::string kPlanted = "el archivo de otro\n";
const std::string kUsers = "[Engine.GameEngine]\r\nServerPackages=MiMod\r\n"
                           "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\n";
const std::string kName = "milogo";

// Every file under `folder`, by its path in it, with its bytes; links by
// where they lead.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string place = fs::relative(entry.path(), folder).generic_string();
        if (entry.path().filename() == "tavrin.journal")
            continue;
        if (entry.is_symlink())
            files[place] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            files[place] = readFile(entry.path());
        else
            files[place] = "/";
    }
    return files;
}

// What a planted journal names, laid in the game folder `game` with the
// file outside it, `outside`, the one it aims at.
struct Planted {
    const support::GameFolder& game;
    fs::path outside;

    fs::path system() const { return game.system(); }
    void journal(const std::string& text) const { writeFile(system() / "tavrin.journal", text); }
    // The build's journal of a swap that went live, naming `live`.
    void swap(const std::string& live, const std::string& patchedBytes,
              const std::string& usersBytes, const std::string& package = kName,
              std::optional<std::string> backup = std::nullopt) const {
        build::JournalEntry entry;
        entry.package = package;
        entry.liveName = live;
        entry.users = fingerprintOf(usersBytes);
        entry.patched = fingerprintOf(patchedBytes);
        entry.backup = std::move(backup);
        journal(build::journalText(entry));
    }
    // The edit's journal, `ready` when the new file was said to be complete.
    void edit(const std::string& live, const std::string& fresh, const std::string& backup,
              const std::string& before, const std::string& after, bool ready) const {
        build::ServerLinesJournal edit;
        edit.live = live;
        edit.fresh = fresh;
        edit.backup = backup;
        edit.before = fingerprintOf(before);
        edit.after = fingerprintOf(after);
        edit.ready = ready;
        journal(build::serverLinesJournalText(edit));
    }
    std::string configuration() const { return (system() / "UnrealTournament.ini").string(); }
};

struct PlantedCase {
    const char* title;
    std::function<void(const Planted&)> plant;
    // What the recovery says: the kinds that leave everything say which.
    Kind kind = Kind::LeftAlone;
    // Whether another user must own the link the row plants (only root can
    // make one).
    bool foreignLink = false;
};

void PrintTo(const PlantedCase& row, std::ostream* out) {
    *out << row.title;
}

class PlantedJournal : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedJournal, LeavesEveryFileOutsideAndTheGameFolderAsTheyWere) {
    const PlantedCase& row = GetParam();
#ifdef _WIN32
    if (row.foreignLink)
        GTEST_SKIP() << "links of another owner are a Unix matter";
#else
    if (row.foreignLink && ::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link another owner";
#endif
    const support::GameFolder game;
    game.writeConfiguration(kUsers);
    const fs::path outside = game.beside("passwd");
    writeFile(outside, kOutside);
    fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write);
    writeFile(game.beside("planted.ini"), kPlanted);
    const Planted planted{game, outside};
#ifdef _WIN32
    // Links to files are a privilege there.
    try {
        row.plant(planted);
    } catch (const fs::filesystem_error& error) {
        GTEST_SKIP() << error.what();
    }
#else
    row.plant(planted);
#endif
#ifndef _WIN32
    if (row.foreignLink) {
        for (const auto& entry : fs::directory_iterator(game.system())) {
            if (entry.is_symlink()) {
                ASSERT_EQ(::lchown(entry.path().c_str(), 65534, 65534), 0);
            }
        }
    }
#endif
    const auto outsideBefore = snapshot(game.beside(""));
    const auto gameBefore = snapshot(game.root());

    const std::vector<build::FolderRecovery> settled =
        build::recoverInstallation(support::installationIn(game.rootString()));

    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].recovery.kind, row.kind);
    if (row.kind == Kind::LeftAlone) {
        EXPECT_FALSE(settled[0].recovery.files.empty());
        EXPECT_TRUE(settled[0].recovery.blocksBuilding());
        EXPECT_TRUE(fs::exists(game.system() / "tavrin.journal"));
    }
    EXPECT_EQ(readFile(outside), kOutside);
#ifndef _WIN32
    // Windows keeps no mode of this kind: a file there is read-only or not.
    EXPECT_EQ(fs::status(outside).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_EQ(snapshot(game.beside("")), outsideBefore);
    EXPECT_EQ(snapshot(game.root()), gameBefore);
}

std::string upTwo(const std::string& name) {
    return "../../" + name;
}

INSTANTIATE_TEST_SUITE_P(
    Swap, PlantedJournal,
    ::testing::Values(
        // The live name joined to the folder leads out of it; the file it
        // names holds the "patched" fingerprint, utaux2.ini the "user's".
        PlantedCase{"LiveUpTwo",
                    [](const Planted& p) {
                        std::filesystem::remove(p.configuration());
                        p.swap(upTwo("passwd"), kOutside, kPlanted);
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                    }},
        PlantedCase{"LiveAbsolute",
                    [](const Planted& p) {
                        std::filesystem::remove(p.configuration());
                        p.swap(p.outside.string(), kOutside, kPlanted);
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                    }},
        PlantedCase{"LiveOtherName",
                    [](const Planted& p) {
                        std::filesystem::remove(p.configuration());
                        writeFile(p.system() / "User.ini", kOutside);
                        p.swap("User.ini", kOutside, kPlanted);
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                    }},
        // The package's NAME.u is deleted after a recovery: here it is a
        // file outside.
        PlantedCase{"PackageUpTwo",
                    [](const Planted& p) {
                        writeFile(p.outside.string() + ".u", kOutside);
                        p.swap("UnrealTournament.ini", kUsers, kUsers, upTwo("passwd"));
                    }},
        // A game package: no package folder holds what the journal says its
        // build wrote, so the journal is not that build's.
        PlantedCase{"PackageOfTheGame",
                    [](const Planted& p) {
                        writeFile(p.system() / "Botpack.u", "el paquete del juego");
                        p.swap("UnrealTournament.ini", kUsers, kUsers, "Botpack");
                    },
                    Kind::Nothing},
        PlantedCase{"BackupUpTwo",
                    [](const Planted& p) {
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                        p.swap("UnrealTournament.ini", "otro", kPlanted, kName, upTwo("passwd"));
                    }},
        // The live configuration is a link out of the folder, made by
        // another user than the file's; the journal holds that file's
        // fingerprint as the patched copy's.
        PlantedCase{"LiveLinkOfAnotherOwner",
                    [](const Planted& p) {
                        std::filesystem::remove(p.configuration());
                        std::filesystem::create_symlink(p.outside, p.configuration());
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                        p.swap("UnrealTournament.ini", kOutside, kPlanted);
                    },
                    Kind::LeftAlone, true},
        // The package folder is a link out of the game folder, to files
        // whose fingerprints the journal holds as those its build wrote.
        PlantedCase{"PackageFolderLinkedOut",
                    [](const Planted& p) {
                        const fs::path elsewhere = p.outside.parent_path() / "elsewhere";
                        writeFile(elsewhere / "Textures" / "logo.pcx", kOutside);
                        writeFile(elsewhere / "Classes" / "splash.uc", kOutside);
                        fs::create_symlink(elsewhere, p.game.root() / kName);
                        build::JournalEntry entry;
                        entry.package = kName;
                        entry.liveName = "UnrealTournament.ini";
                        entry.users = fingerprintOf(kUsers);
                        entry.patched = fingerprintOf(kUsers);
                        for (const std::string& place : {tavrin::package::logoPlace(),
                                                         tavrin::package::sourcePlace("splash.uc")})
                            entry.packageFiles[place] = fingerprintOf(kOutside);
                        writeFile(p.system() / (kName + ".u"), "el paquete de otro");
                        p.journal(build::journalText(entry));
                    },
                    Kind::Nothing},
        PlantedCase{"SetAsideLinkedOut",
                    [](const Planted& p) {
                        std::filesystem::create_symlink(p.outside, p.system() / "utaux2.ini");
                        p.swap("UnrealTournament.ini", kUsers, kOutside);
                    }},
        // Fingerprints the files do not hold: utaux2.ini is not the file
        // the journal says was set aside.
        PlantedCase{"SetAsideNotRecorded",
                    [](const Planted& p) {
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                        p.swap("UnrealTournament.ini", kUsers, "otro");
                    }},
        PlantedCase{"GameChangedButSetAsideNotRecorded",
                    [](const Planted& p) {
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                        p.swap("UnrealTournament.ini", "otro", "otro más");
                    }},
        PlantedCase{"CopyNotRecorded",
                    [](const Planted& p) {
                        writeFile(p.system() / "utaux.ini", kPlanted);
                        writeFile(p.system() / "utaux2.ini", kPlanted);
                        p.swap("UnrealTournament.ini", "otro", kPlanted, kName,
                               "UnrealTournament-copia-20270103-101500.ini");
                    }}),
    [](const auto& row) { return std::string(row.param.title); });

INSTANTIATE_TEST_SUITE_P(
    Edit, PlantedJournal,
    ::testing::Values(
        // "ready": the new file would take the named configuration's place.
        PlantedCase{"LiveAbsolute",
                    [](const Planted& p) {
                        writeFile(p.system() / "UnrealTournament.ini.tavrin-nuevo", kPlanted);
                        p.edit(p.outside.string(),
                               (p.system() / "UnrealTournament.ini.tavrin-nuevo").string(),
                               (p.system() / "UnrealTournament-copia-20270103-101500.ini").string(),
                               kOutside, kPlanted, true);
                    }},
        PlantedCase{"LiveUpTwo",
                    [](const Planted& p) {
                        const std::string up = (p.system() / "..").string() + "/../";
                        writeFile(p.outside.string() + ".tavrin-nuevo", kPlanted);
                        p.edit(up + "passwd", up + "passwd.tavrin-nuevo",
                               up + "passwd-copia-20270103-101500", kOutside, kPlanted, true);
                    }},
        PlantedCase{"NewFileOutside",
                    [](const Planted& p) {
                        p.edit(p.configuration(), p.game.beside("planted.ini").string(),
                               (p.system() / "UnrealTournament-copia-20270103-101500.ini").string(),
                               kUsers, kPlanted, true);
                    }},
        // Not "ready": the files the edit had begun are deleted while they
        // hold what it wrote.
        PlantedCase{"BackupOutside",
                    [](const Planted& p) {
                        p.edit(p.configuration(),
                               (p.system() / "UnrealTournament.ini.tavrin-nuevo").string(),
                               p.outside.string(), kOutside, kOutside, false);
                    }},
        PlantedCase{"OtherConfiguration",
                    [](const Planted& p) {
                        const fs::path other = p.outside.parent_path() / "UnrealTournament.ini";
                        writeFile(other, kOutside);
                        writeFile(other.string() + ".tavrin-nuevo", kPlanted);
                        p.edit(
                            other.string(), other.string() + ".tavrin-nuevo",
                            (p.outside.parent_path() / "UnrealTournament-copia-20270103-101500.ini")
                                .string(),
                            kOutside, kPlanted, true);
                    }},
        // The game's account links the configuration to a file of root's:
        // a link of its own to another's file is no arrangement of the user's.
        PlantedCase{"LiveLinkedOut",
                    [](const Planted& p) {
                        std::filesystem::remove(p.configuration());
                        std::filesystem::create_symlink(p.outside, p.configuration());
                        writeFile(p.system() / "UnrealTournament.ini.tavrin-nuevo", kPlanted);
                        p.edit(p.configuration(),
                               (p.system() / "UnrealTournament.ini.tavrin-nuevo").string(),
                               (p.system() / "UnrealTournament-copia-20270103-101500.ini").string(),
                               kOutside, kPlanted, true);
                    },
                    Kind::LeftAlone, true},
        // The new file does not hold the new text the journal recorded: it
        // never takes the configuration's place.
        PlantedCase{"NewFileNotRecorded",
                    [](const Planted& p) {
                        writeFile(p.system() / "UnrealTournament.ini.tavrin-nuevo", kPlanted);
                        p.edit(p.configuration(),
                               (p.system() / "UnrealTournament.ini.tavrin-nuevo").string(),
                               (p.system() / "UnrealTournament-copia-20270103-101500.ini").string(),
                               kUsers, "otro", true);
                    }}),
    [](const auto& row) { return std::string(row.param.title); });

#ifndef _WIN32
// The per-user configuration of a Linux server is one the edit may have been
// cut short on: the next start finishes it there, and only there, for the
// home folder of whoever runs it.
TEST(PlantedJournalHome, AnEditOfThePerUserConfigurationIsFinishedOnlyInThatHome) {
    support::VariableGuard homeGuard("HOME");
    const support::TempDir home;
    const support::TempDir otherHome;
    const support::GameFolder game;
    const std::string tool = tavrin::testing::nativeToolPath();
    fs::create_directories((game.root() / tool).parent_path());
    support::placeTool(game.root() / tool);
    const fs::path toolFolder = game.root() / fs::path(tool).parent_path();
    const fs::path live = home.path() / ".utpg/System/UnrealTournament.ini";
    const std::string before = "[Engine.GameEngine]\r\n";
    const std::string after = "[Engine.GameEngine]\r\nServerPackages=milogo\r\n";
    writeFile(live, before);
    writeFile(live.string() + ".tavrin-nuevo", after);
    writeFile(live.parent_path() / "UnrealTournament-copia-20270103-101500.ini", before);
    build::ServerLinesJournal edit;
    edit.live = live.string();
    edit.fresh = live.string() + ".tavrin-nuevo";
    edit.backup = (live.parent_path() / "UnrealTournament-copia-20270103-101500.ini").string();
    edit.before = fingerprintOf(before);
    edit.after = fingerprintOf(after);
    edit.ready = true;
    writeFile(toolFolder / "tavrin.journal", build::serverLinesJournalText(edit));
    const auto recoveryIn = [&](const fs::path& folder) {
        for (const build::FolderRecovery& settled :
             build::recoverInstallation(support::installationIn(game.rootString()))) {
            if (fs::equivalent(platform::resolvePath(settled.folder), folder))
                return settled.recovery;
        }
        ADD_FAILURE() << "no recovery in " << folder;
        return build::Recovery{};
    };

    support::setVariable("HOME", otherHome.str().c_str());
    const build::Recovery elsewhere = recoveryIn(toolFolder);
    EXPECT_EQ(elsewhere.kind, Kind::LeftAlone);
    EXPECT_EQ(elsewhere.files, std::vector<std::string>{live.string()});
    EXPECT_EQ(readFile(live), before);
    EXPECT_TRUE(fs::exists(live.string() + ".tavrin-nuevo"));

    support::setVariable("HOME", home.str().c_str());
    EXPECT_EQ(recoveryIn(toolFolder).kind, Kind::Nothing);
    EXPECT_EQ(readFile(live), after);
    EXPECT_FALSE(fs::exists(live.string() + ".tavrin-nuevo"));
    EXPECT_FALSE(fs::exists(toolFolder / "tavrin.journal"));
}
#endif

// A link someone else made to a file of yours is not your arrangement: a
// build does not write through it.
TEST(PlantedLink, ABuildDoesNotWriteThroughALinkOfAnotherOwner) {
#ifdef _WIN32
    GTEST_SKIP() << "links of another owner are a Unix matter";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a link another owner";
    const support::GameFolder game({support::ToolPlacement::Link});
    const fs::path outside = game.beside("UnrealTournament.ini");
    writeFile(outside, support::stockConfiguration());
    fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path live = game.system() / "UnrealTournament.ini";
    fs::create_symlink(outside, live);
    ASSERT_EQ(::lchown(live.c_str(), 65534, 65534), 0);
    support::prepareLogoPackage(game.rootString(), kName);
    bool wentLive = false;

    EXPECT_FALSE(support::buildOnce(game.rootString(), kName, [&] { wentLive = true; }));

    EXPECT_FALSE(wentLive);
    EXPECT_EQ(readFile(outside), support::stockConfiguration());
    EXPECT_TRUE(fs::is_symlink(live));
    EXPECT_EQ(support::configurationFiles(game.system()),
              std::set<std::string>{"UnrealTournament.ini"});
#endif
}

// The names an edit gives its files, as the journal holds them: those it
// makes when the first ones are taken too, and none that leaves the
// configuration's folder.
struct EditNames {
    const char* title;
    std::string fresh;
    std::string backup;
    bool owned;
};

void PrintTo(const EditNames& row, std::ostream* out) {
    *out << row.title;
}

class EditJournalNames : public ::testing::TestWithParam<EditNames> {};

TEST_P(EditJournalNames, AreTheEditsOwnOrNamed) {
    const EditNames& row = GetParam();
    build::ServerLinesJournal edit;
    edit.live = "/srv/ut/System64/UnrealTournament.ini";
    edit.fresh = "/srv/ut/System64/" + row.fresh;
    edit.backup = "/srv/ut/System64/" + row.backup;
    const std::vector<std::string> unowned = build::unownedNames(edit);
    EXPECT_EQ(unowned.empty(), row.owned) << ::testing::PrintToString(unowned);
}

INSTANTIATE_TEST_SUITE_P(
    Names, EditJournalNames,
    ::testing::Values(EditNames{"First", "UnrealTournament.ini.tavrin-nuevo",
                                "UnrealTournament-copia-20270103-101500.ini", true},
                      EditNames{"Taken", "UnrealTournament.ini-2.tavrin-nuevo",
                                "UnrealTournament-copia-20270103-101500-12.ini", true},
                      EditNames{"OtherCase", "unrealtournament.ini.TAVRIN-NUEVO",
                                "unrealtournament-COPIA-20270103-101500.INI", true},
                      EditNames{"NewFileOfAnotherName", "passwd.tavrin-nuevo",
                                "UnrealTournament-copia-20270103-101500.ini", false},
                      EditNames{"NewFileNumberedWrong", "UnrealTournament.ini-x.tavrin-nuevo",
                                "UnrealTournament-copia-20270103-101500.ini", false},
                      EditNames{"CopyOfAnotherName", "UnrealTournament.ini.tavrin-nuevo", "shadow",
                                false},
                      EditNames{"CopyUpOne", "UnrealTournament.ini.tavrin-nuevo",
                                "../UnrealTournament-copia-1.ini", false},
                      EditNames{"NewFileInAFolder", "System/UnrealTournament.ini.tavrin-nuevo",
                                "UnrealTournament-copia-1.ini", false},
                      EditNames{"CopyWithABackslash", "UnrealTournament.ini.tavrin-nuevo",
                                "..\\UnrealTournament-copia-1.ini", false}),
    [](const auto& row) { return std::string(row.param.title); });

// A journal that says the tool was writing a configuration where there was
// none is one anybody can write: the user's configuration under the live
// name is kept, byte for byte, under a dated name, and nothing else changes.
TEST(PlantedToolWritesJournal, KeepsTheUsersConfigurationUnderADatedName) {
    const support::GameFolder game;
    game.writeConfiguration(kUsers);
    writeFile(game.system() / "Default.ini", "[Engine.GameEngine]\r\n");
    writeFile(game.system() / "tavrin.journal", build::toolWritesConfigurationText());
    std::map<std::string, std::string> expected = snapshot(game.root());
    expected.erase("System/UnrealTournament.ini");

    const std::vector<build::FolderRecovery> settled =
        build::recoverInstallation(support::installationIn(game.rootString()));

    ASSERT_EQ(settled.size(), 1u);
    const build::Recovery& recovery = settled[0].recovery;
    EXPECT_EQ(recovery.kind, Kind::ToolsFileKept);
    EXPECT_EQ(recovery.live, "UnrealTournament.ini");
    EXPECT_TRUE(recovery.backup.starts_with("UnrealTournament-copia-")) << recovery.backup;
    expected["System/" + recovery.backup] = kUsers;
    EXPECT_EQ(snapshot(game.root()), expected);
    EXPECT_FALSE(fs::exists(game.system() / "tavrin.journal"));
}

TEST(PlantedJournalWords, SayWhereAConfigurationTheToolDidNotWriteIsKept) {
    build::Recovery recovery;
    recovery.kind = Kind::ToolsFileKept;
    recovery.live = "UnrealTournament.ini";
    recovery.backup = "UnrealTournament-copia-20270103-101500.ini";
    EXPECT_EQ(tavrin::recoveryText(recovery, "/srv/ut/System"),
              "Una compilación anterior se interrumpió mientras la herramienta del juego escribía "
              "la configuración, pero en su lugar había un archivo que no es el que escribe la "
              "herramienta.\nNo se ha borrado: está guardado en /srv/ut/System como "
              "UnrealTournament-copia-20270103-101500.ini. Si era tu configuración, revísalo y "
              "ponlo de nuevo como UnrealTournament.ini, en lugar del que escriba la "
              "herramienta.");
}

// What the user is told of a journal left alone: the folder, every name, and
// what to do.
TEST(PlantedJournalWords, NameWhatWasLeftAlone) {
    build::Recovery recovery;
    recovery.kind = Kind::LeftAlone;
    recovery.files = {"../../passwd", "UnrealTournament.ini -> /etc/shadow"};
    EXPECT_EQ(tavrin::recoveryText(recovery, "/srv/ut/System64"),
              "En la carpeta /srv/ut/System64 hay un diario de tavrin (tavrin.journal) que nombra "
              "archivos que tavrin no puede tocar: no son suyos, están fuera de la carpeta, pasan "
              "por un enlace o ya no guardan lo que se anotó:\n    ../../passwd\n    "
              "UnrealTournament.ini -> /etc/shadow\nNo se ha tocado nada. Revisa esos archivos y "
              "la configuración del juego; después borra tavrin.journal y pulsa Compilar de "
              "nuevo.");
}

TEST(PlantedJournalWords, AStartWhileTheGameRunsSaysItWaits) {
    build::Recovery recovery;
    recovery.kind = Kind::GameRunning;
    recovery.runningGame.folder = "/srv/ut";
    recovery.runningGame.programs = {{4242, "/srv/ut/System64/ucc-bin-amd64"}};
    EXPECT_EQ(
        tavrin::recoveryText(recovery, "/srv/ut/System64"),
        "Una compilación anterior dejó a medias la configuración de la carpeta "
        "/srv/ut/System64, pero no se ha arreglado ahora.\nEl juego se está ejecutando "
        "desde la carpeta " +
            tavrin::platform::shownPath("/srv/ut") +
            ":\n/srv/ut/System64/ucc-bin-amd64 (proceso 4242)\nEl "
            "juego guarda la configuración en memoria y la vuelve a escribir al salir: lo que "
            "se cambiara ahora se perdería. No se ha tocado nada. Cierra el servidor o el juego "
            "(tavrin no lo cierra) y vuelve a intentarlo.\nSe arreglará la próxima vez que "
            "abras tavrin o compiles con el juego cerrado.");
    // A journal another build holds is that build's own: nothing to say.
    recovery.kind = Kind::Busy;
    EXPECT_EQ(tavrin::recoveryText(recovery, "/srv/ut/System64"), "");
}

// The start-up recovery passes the same guard as every other change: with
// the game running from its folder, or another build holding it, what an
// interrupted build left stays as it is, and the recovery says why.
class StartGuard : public ::testing::Test {
protected:
    StartGuard() {
        game_.writeConfiguration("el parcheado");
        writeFile(game_.system() / "utaux2.ini", kUsers);
        build::JournalEntry entry;
        entry.package = kName;
        entry.liveName = "UnrealTournament.ini";
        entry.users = fingerprintOf(kUsers);
        entry.patched = fingerprintOf("el parcheado");
        writeFile(game_.system() / "tavrin.journal", build::journalText(entry));
    }

    std::vector<build::FolderRecovery> recover() const {
        return build::recoverInstallation(support::installationIn(game_.rootString()));
    }

    void expectLeft() const {
        EXPECT_EQ(readFile(game_.system() / "UnrealTournament.ini"), "el parcheado");
        EXPECT_EQ(readFile(game_.system() / "utaux2.ini"), kUsers);
        EXPECT_TRUE(fs::exists(game_.system() / "tavrin.journal"));
    }

    support::GameFolder game_;
};

TEST_F(StartGuard, AnotherBuildHoldsTheFolder) {
    {
        platform::LockedFile other((game_.system() / "tavrin.journal").string());
        ASSERT_TRUE(other.held());
        const std::vector<build::FolderRecovery> settled = recover();
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled[0].recovery.kind, Kind::Busy);
        expectLeft();
    }
    // Once it is let go, the next start settles it.
    ASSERT_EQ(recover().at(0).recovery.kind, Kind::PutBack);
    EXPECT_EQ(readFile(game_.system() / "UnrealTournament.ini"), kUsers);
}

TEST_F(StartGuard, TheGameRunsFromItsFolder) {
    const fs::path program = tavrin::testing::placeServerStandIn(game_.system());
    const fs::path stop = game_.beside("stop-the-server");
    platform::Process server;
    ASSERT_TRUE(server.start(program.string(), {stop.string()}, game_.system().string()));

    const std::vector<build::FolderRecovery> settled = recover();

    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].recovery.kind, Kind::GameRunning);
    ASSERT_EQ(settled[0].recovery.runningGame.programs.size(), 1u);
    EXPECT_EQ(fs::path(settled[0].recovery.runningGame.programs[0].program).filename(),
              program.filename());
    expectLeft();
    writeFile(stop, "");
    ASSERT_TRUE(server.waitForEnd(std::chrono::seconds(60)));
    EXPECT_EQ(recover().at(0).recovery.kind, Kind::PutBack);
    EXPECT_EQ(readFile(game_.system() / "UnrealTournament.ini"), kUsers);
}

} // namespace
