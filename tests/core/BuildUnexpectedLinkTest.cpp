// Links and special files planted where the program writes its own files:
// whatever they point to is never written, emptied or deleted, and they stay
// where they are. Links to files are a privilege on Windows; the rows run
// where anyone may make them.

#ifndef _WIN32

#include "build/BuildRun.h"
#include "build/Recovery.h"
#include "game/GamePaths.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/WholeBuild.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace platform = tavrin::platform;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::ToolPlacement;
using tavrin::testing::writeFile;

const std::string kName = "milogo";
const std::string kOutside = "datos de fuera\n";

enum class LinkKind { ToExistingFile, ToMissingFile, ToFolder, Fifo };

// Where the planted entry stands.
enum class Place { Journal, PatchedCopy, SetAside, Source };

enum class Moment { StartUp, Build };

struct LinkCase {
    const char* label;
    LinkKind kind;
    Place place;
    Moment moment;
};

void PrintTo(const LinkCase& row, std::ostream* out) {
    *out << row.label;
}

// A game with the stand-in tool, the user's configuration and a prepared
// logo package; the entry of the row is planted, with its target outside the
// game folder.
class PlantedEntry : public ::testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        game_.writeConfiguration(tavrin::testing::stockConfiguration());
        users_ = readFile(live());
        tavrin::testing::prepareLogoPackage(game_.rootString(), kName);
        fs::create_directories(game_.beside("fuera"));
        writeFile(game_.beside("fuera") / "dentro.txt", kOutside);
        plant();
    }

    fs::path live() const { return game_.system() / "UnrealTournament.ini"; }

    fs::path planted() const {
        switch (GetParam().place) {
        case Place::Journal:
            return game_.system() / "tavrin.journal";
        case Place::PatchedCopy:
            return game_.system() / "utaux.ini";
        case Place::SetAside:
            return game_.system() / "utaux2.ini";
        case Place::Source:
            return game_.root() / kName / "Classes" / "splash.uc";
        }
        return {};
    }

    fs::path target() const {
        switch (GetParam().kind) {
        case LinkKind::ToExistingFile:
            return game_.beside("notas.txt");
        case LinkKind::ToMissingFile:
            return game_.beside("nuevo.txt");
        case LinkKind::ToFolder:
            return game_.beside("fuera");
        case LinkKind::Fifo:
            return {};
        }
        return {};
    }

    void plant() {
        if (GetParam().kind == LinkKind::ToExistingFile)
            writeFile(target(), kOutside);
        if (GetParam().kind == LinkKind::Fifo)
            ASSERT_EQ(::mkfifo(planted().c_str(), 0600), 0);
        else
            fs::create_symlink(target(), planted());
    }

    // The planted entry is still there as it was, and what it points to is
    // byte for byte what it was, or still missing.
    void expectUntouched() const {
        const fs::file_status entry = fs::symlink_status(planted());
        if (GetParam().kind == LinkKind::Fifo) {
            EXPECT_TRUE(fs::is_fifo(entry));
            return;
        }
        ASSERT_TRUE(fs::is_symlink(entry));
        EXPECT_EQ(fs::read_symlink(planted()), target());
        switch (GetParam().kind) {
        case LinkKind::ToExistingFile:
            EXPECT_EQ(readFile(target()), kOutside);
            break;
        case LinkKind::ToMissingFile:
            EXPECT_FALSE(fs::exists(fs::symlink_status(target())));
            break;
        case LinkKind::ToFolder:
            EXPECT_EQ(tavrin::testing::entries(target()), std::set<std::string>{"dentro.txt"});
            EXPECT_EQ(readFile(target() / "dentro.txt"), kOutside);
            break;
        case LinkKind::Fifo:
            break;
        }
    }

    GameFolder game_{{.tool = ToolPlacement::Link}};
    std::string users_;
};

// Nothing is built past the planted entry, and the user's configuration is
// live as it was.
TEST_P(PlantedEntry, IsNeitherFollowedNorTouched) {
    if (GetParam().moment == Moment::StartUp) {
        const build::Recovery recovery = build::recoverAtStart(game_.system().string());
        EXPECT_NE(recovery.kind, build::Recovery::Kind::PutBack);
        EXPECT_NE(recovery.kind, build::Recovery::Kind::KeptChanges);
    } else {
        build::GameTool tool(tavrin::testing::installationIn(game_.rootString()).layout());
        const build::BuildOutcome outcome =
            tavrin::testing::buildWith(tool, game_.rootString(), kName);
        EXPECT_NE(outcome.result, build::BuildOutcome::Result::Built);
        EXPECT_FALSE(fs::exists(game_.system() / (kName + ".u")));
        if (outcome.result == build::BuildOutcome::Result::IoFailed) {
            ASSERT_TRUE(outcome.ioFailure.has_value());
            EXPECT_EQ(outcome.ioFailure->kind(), platform::ErrorKind::UnexpectedLink);
        }
    }
    expectUntouched();
    EXPECT_EQ(readFile(live()), users_);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(live())));
}

// Which rows stop how: a link the recovery can read through to a file is a
// file nobody accounts for (blocked); otherwise the first write or move there
// fails.
INSTANTIATE_TEST_SUITE_P(
    Rows, PlantedEntry,
    ::testing::Values(
        LinkCase{"JournalToFileAtStartUp", LinkKind::ToExistingFile, Place::Journal,
                 Moment::StartUp},
        LinkCase{"JournalToMissingAtStartUp", LinkKind::ToMissingFile, Place::Journal,
                 Moment::StartUp},
        LinkCase{"JournalToFolderAtStartUp", LinkKind::ToFolder, Place::Journal, Moment::StartUp},
        LinkCase{"JournalFifoAtStartUp", LinkKind::Fifo, Place::Journal, Moment::StartUp},
        LinkCase{"JournalToFileInBuild", LinkKind::ToExistingFile, Place::Journal, Moment::Build},
        LinkCase{"JournalToMissingInBuild", LinkKind::ToMissingFile, Place::Journal, Moment::Build},
        LinkCase{"JournalToFolderInBuild", LinkKind::ToFolder, Place::Journal, Moment::Build},
        LinkCase{"JournalFifoInBuild", LinkKind::Fifo, Place::Journal, Moment::Build},
        LinkCase{"CopyToFileAtStartUp", LinkKind::ToExistingFile, Place::PatchedCopy,
                 Moment::StartUp},
        LinkCase{"CopyToMissingAtStartUp", LinkKind::ToMissingFile, Place::PatchedCopy,
                 Moment::StartUp},
        LinkCase{"CopyToFileInBuild", LinkKind::ToExistingFile, Place::PatchedCopy, Moment::Build},
        LinkCase{"CopyToMissingInBuild", LinkKind::ToMissingFile, Place::PatchedCopy,
                 Moment::Build},
        LinkCase{"CopyToFolderInBuild", LinkKind::ToFolder, Place::PatchedCopy, Moment::Build},
        LinkCase{"CopyFifoInBuild", LinkKind::Fifo, Place::PatchedCopy, Moment::Build},
        LinkCase{"SetAsideToFileAtStartUp", LinkKind::ToExistingFile, Place::SetAside,
                 Moment::StartUp},
        LinkCase{"SetAsideToMissingAtStartUp", LinkKind::ToMissingFile, Place::SetAside,
                 Moment::StartUp},
        LinkCase{"SetAsideToFileInBuild", LinkKind::ToExistingFile, Place::SetAside, Moment::Build},
        LinkCase{"SetAsideToMissingInBuild", LinkKind::ToMissingFile, Place::SetAside,
                 Moment::Build},
        LinkCase{"SetAsideToFolderInBuild", LinkKind::ToFolder, Place::SetAside, Moment::Build},
        LinkCase{"SetAsideFifoInBuild", LinkKind::Fifo, Place::SetAside, Moment::Build},
        LinkCase{"SourceToFileInBuild", LinkKind::ToExistingFile, Place::Source, Moment::Build},
        LinkCase{"SourceToMissingInBuild", LinkKind::ToMissingFile, Place::Source, Moment::Build},
        LinkCase{"SourceToFolderInBuild", LinkKind::ToFolder, Place::Source, Moment::Build},
        LinkCase{"SourceFifoInBuild", LinkKind::Fifo, Place::Source, Moment::Build}),
    [](const ::testing::TestParamInfo<LinkCase>& row) { return std::string(row.param.label); });

// The live configuration kept elsewhere through a link is the user's: a
// build reads it through the link, and leaves the link and its target as
// they were.
TEST(LinkedConfiguration, ABuildLeavesTheLinkAndItsTarget) {
    GameFolder game{{.tool = ToolPlacement::Link}};
    const fs::path kept = game.beside("UnrealTournament.ini");
    writeFile(kept, tavrin::testing::stockConfiguration());
    fs::create_symlink(kept, game.system() / "UnrealTournament.ini");
    tavrin::testing::prepareLogoPackage(game.rootString(), kName);

    EXPECT_TRUE(tavrin::testing::buildOnce(game.rootString(), kName));

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(game.system() / "UnrealTournament.ini")));
    EXPECT_EQ(fs::read_symlink(game.system() / "UnrealTournament.ini"), kept);
    EXPECT_EQ(readFile(kept), tavrin::testing::stockConfiguration());
}

// The platform's own writers, one by one, against each kind of entry.
struct WriterCase {
    const char* label;
    LinkKind kind;
};

class PlatformWriters : public ::testing::TestWithParam<WriterCase> {
protected:
    void SetUp() override {
        fs::create_directories(dir_.path() / "fuera");
        writeFile(dir_.path() / "fuera" / "dentro.txt", kOutside);
        writeFile(dir_.path() / "notas.txt", kOutside);
        switch (GetParam().kind) {
        case LinkKind::ToExistingFile:
            fs::create_symlink(dir_.path() / "notas.txt", entry_);
            break;
        case LinkKind::ToMissingFile:
            fs::create_symlink(dir_.path() / "nuevo.txt", entry_);
            break;
        case LinkKind::ToFolder:
            fs::create_symlink(dir_.path() / "fuera", entry_);
            break;
        case LinkKind::Fifo:
            ASSERT_EQ(::mkfifo(entry_.c_str(), 0600), 0);
            break;
        }
    }

    void expectUntouched() const {
        if (GetParam().kind == LinkKind::Fifo)
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(entry_)));
        else
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(entry_)));
        EXPECT_EQ(readFile(dir_.path() / "notas.txt"), kOutside);
        EXPECT_FALSE(fs::exists(dir_.path() / "nuevo.txt"));
        EXPECT_EQ(tavrin::testing::entries(dir_.path() / "fuera"),
                  std::set<std::string>{"dentro.txt"});
    }

    std::string path() const { return entry_.string(); }

    tavrin::testing::TempDir dir_;
    fs::path entry_ = dir_.path() / "nuestro.txt";
};

TEST_P(PlatformWriters, OutputFileRefusesIt) {
    for (const platform::Creation creation :
         {platform::Creation::Replace, platform::Creation::ReplaceOwn,
          platform::Creation::NewFile}) {
        try {
            platform::OutputFile file(path(), creation);
            ADD_FAILURE() << "opened";
        } catch (const platform::IoFailure& failure) {
            EXPECT_EQ(failure.kind(), platform::ErrorKind::UnexpectedLink);
            EXPECT_EQ(failure.file(), path());
        }
    }
    expectUntouched();
}

TEST_P(PlatformWriters, TheJournalIsNotLockedThroughIt) {
    platform::LockedFile journal(path());
    EXPECT_EQ(journal.state(), platform::LockedFile::State::Failed);
    EXPECT_EQ(journal.failure(), platform::ErrorKind::UnexpectedLink);
    expectUntouched();
}

TEST_P(PlatformWriters, ACopyDoesNotLandThroughIt) {
    writeFile(dir_.path() / "logo.pcx", "pcx");
    EXPECT_EQ(platform::copyFile((dir_.path() / "logo.pcx").string(), path()).failure(),
              platform::ErrorKind::UnexpectedLink);
    expectUntouched();
}

TEST_P(PlatformWriters, ItIsNotDeleted) {
    EXPECT_FALSE(platform::deleteFile(path()));
    EXPECT_TRUE(platform::isLinkOrSpecial(path()));
    expectUntouched();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlatformWriters,
                         ::testing::Values(WriterCase{"LinkToFile", LinkKind::ToExistingFile},
                                           WriterCase{"LinkToMissing", LinkKind::ToMissingFile},
                                           WriterCase{"LinkToFolder", LinkKind::ToFolder},
                                           WriterCase{"Fifo", LinkKind::Fifo}),
                         [](const ::testing::TestParamInfo<WriterCase>& row) {
                             return std::string(row.param.label);
                         });

} // namespace

#endif
