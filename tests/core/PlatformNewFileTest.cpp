#include "platform/IoFailure.h"
#include "platform/NewFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace platform = tavrin::platform;
using tavrin::testing::entries;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

const std::string kBytes = std::string(200000, 'w') + "fin";

platform::ErrorKind failureOf(const std::string& path, const std::string& bytes) {
    try {
        platform::writeNewFile(path, bytes);
    } catch (const platform::IoFailure& failure) {
        EXPECT_EQ(failure.file(), path);
        return failure.kind();
    }
    ADD_FAILURE() << "written";
    return platform::ErrorKind::Other;
}

TEST(NewFile, IsWrittenWholeAndLeavesNothingBesideIt) {
    TempDir folder;
    const std::string target = (folder / "saludo.wav").string();

    platform::writeNewFile(target, kBytes);

    EXPECT_EQ(readFile(target), kBytes);
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"saludo.wav"});
    EXPECT_EQ(platform::temporaryFor(target), (folder / ".saludo.wav.tavrin-tmp").string());
}

// What is there already, under any case, is never replaced: a file, a
// folder, a link to a file elsewhere.
TEST(NewFile, NeverReplacesWhatIsThere) {
    TempDir folder;
    writeFile(folder / "SALUDO.WAV", "del usuario");
    fs::create_directories(folder / "carpeta.wav");
    writeFile(folder / "fuera.txt", "fuera");
#ifndef _WIN32
    fs::create_symlink(folder / "fuera.txt", folder / "enlace.wav");
#endif

    EXPECT_EQ(failureOf((folder / "saludo.wav").string(), kBytes),
              platform::ErrorKind::AlreadyExists);
    EXPECT_EQ(failureOf((folder / "carpeta.wav").string(), kBytes),
              platform::ErrorKind::AlreadyExists);
#ifndef _WIN32
    EXPECT_EQ(failureOf((folder / "enlace.wav").string(), kBytes),
              platform::ErrorKind::AlreadyExists);
    EXPECT_TRUE(fs::is_symlink(folder / "enlace.wav"));
#endif

    EXPECT_EQ(readFile(folder / "SALUDO.WAV"), "del usuario");
    EXPECT_EQ(readFile(folder / "fuera.txt"), "fuera");
    EXPECT_TRUE(fs::is_empty(folder / "carpeta.wav"));
    for (const std::string& name : entries(folder.path()))
        EXPECT_EQ(name.find("tavrin-tmp"), std::string::npos) << name;
}

// A run killed while it wrote left its temporary, half written: the next
// write of the same file takes it away and writes the file whole.
TEST(NewFile, TheNextWriteRemovesAKilledWritesTemporary) {
    TempDir folder;
    const std::string target = (folder / "logo.pcx").string();
    writeFile(platform::temporaryFor(target), kBytes.substr(0, 1000));

    platform::writeNewFile(target, kBytes);

    EXPECT_EQ(readFile(target), kBytes);
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"logo.pcx"});
}

#ifndef _WIN32
// A link under the temporary's name is no temporary of ours: it is neither
// followed nor removed, and nothing is written.
TEST(NewFile, ALinkUnderTheTemporarysNameIsLeftAlone) {
    TempDir folder;
    const std::string target = (folder / "logo.pcx").string();
    writeFile(folder / "fuera.txt", "fuera");
    fs::create_symlink(folder / "fuera.txt", platform::temporaryFor(target));

    EXPECT_FALSE(platform::removeLeftoverTemporary(target));
    EXPECT_EQ(failureOf(target, kBytes), platform::ErrorKind::UnexpectedLink);

    EXPECT_EQ(readFile(folder / "fuera.txt"), "fuera");
    EXPECT_TRUE(fs::is_symlink(platform::temporaryFor(target)));
    EXPECT_FALSE(fs::exists(target));
}

// A file the user agreed to replace in the save dialog takes the new bytes
// whole and keeps its permissions.
TEST(ChosenFile, AFileTheUserAgreedToReplaceKeepsItsMode) {
    TempDir folder;
    const fs::path target = folder / "saludo.wav";
    writeFile(target, "el anterior");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);

    platform::writeChosenFile(target.string(), kBytes);

    EXPECT_EQ(readFile(target), kBytes);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(folder.path()), std::set<std::string>{"saludo.wav"});
}
#endif

} // namespace
