#include "game/UsualPlaces.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavrin::game::GameSearch;
using tavrin::game::searchGameFolder;
using tavrin::game::usualGameFolders;
using tavrin::testing::elfProgramBytes;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

const std::string kX86 = elfProgramBytes(1, 3);
const std::string kX86_64 = elfProgramBytes(2, 62);
const std::string kArm64 = elfProgramBytes(2, 183);
const std::string kWindows = tavrin::testing::windowsProgramBytes(0x80, std::string("PE\0\0", 4));

// A file of the fake home folder ("~/...") or of the fake top of the file
// system ("/..."), and its bytes.
struct Planted {
    std::string path;
    std::string bytes;
};

struct PlacesCase {
    const char* name;
    std::vector<Planted> files;
    // Folders that are links to another ("~/.steam/steam" to
    // "~/.local/share/Steam"), link first.
    std::vector<std::pair<std::string, std::string>> links;
    // The folders found, in order, as planted.
    std::vector<std::string> found;
    // Without a home folder (Windows has none): its places are not looked in.
    bool withHome = true;
};

void PrintTo(const PlacesCase& row, std::ostream* out) {
    *out << row.name;
}

class UsualPlaces : public ::testing::TestWithParam<PlacesCase> {
protected:
    fs::path where(const std::string& planted) const {
        fs::path path =
            planted.rfind("~/", 0) == 0 ? home_ / planted.substr(2) : root_ / planted.substr(1);
        return path.make_preferred();
    }

    TempDir home_;
    TempDir root_;
};

TEST_P(UsualPlaces, FindTheGamesThisMachineCanBuildWith) {
    for (const Planted& file : GetParam().files)
        writeFile(where(file.path), file.bytes);
#ifdef _WIN32
    if (!GetParam().links.empty())
        GTEST_SKIP() << "links to folders are a privilege on Windows";
    if (std::string(GetParam().name) == "SpelledInAnotherCase")
        GTEST_SKIP() << "Windows keeps the spelling a path is given: its names match anyway";
#endif
    for (const auto& [link, target] : GetParam().links) {
        fs::create_directories(where(link).parent_path());
        fs::create_directory_symlink(where(target), where(link));
    }

    const std::vector<std::string> found =
        usualGameFolders(GetParam().withHome ? home_.str() : std::string(), root_.str(), "x86_64");

    std::vector<std::string> expected;
    for (const std::string& folder : GetParam().found)
        expected.push_back(where(folder).string());
    EXPECT_EQ(found, expected);
}

const std::string kSteam = "~/.local/share/Steam/steamapps/common/Unreal Tournament";

INSTANTIATE_TEST_SUITE_P(
    Cases, UsualPlaces,
    ::testing::Values(PlacesCase{"LinuxGsmServer",
                                 {{"~/serverfiles/System64/ucc-bin-amd64", kX86_64}},
                                 {},
                                 {"~/serverfiles"}},
                      PlacesCase{"LinuxRelease",
                                 {{"/usr/local/games/ut/System/ucc-bin", kX86}},
                                 {},
                                 {"/usr/local/games/ut"}},
                      // Every /opt/ut* folder, in the order of their names; not a file, not
                      // another game's folder.
                      PlacesCase{"OptFoldersStartingWithUt",
                                 {{"/opt/ut99/System/ucc.exe", kWindows},
                                  {"/opt/UT-server/System64/ucc-bin-amd64", kX86_64},
                                  {"/opt/unreal/System/ucc.exe", kWindows},
                                  {"/opt/ut.tar", "not a folder"}},
                                 {},
                                 {"/opt/UT-server", "/opt/ut99"}},
                      PlacesCase{"SteamAndWine",
                                 {{kSteam + "/System/ucc.exe", kWindows},
                                  {"~/.wine/drive_c/UnrealTournament/System/ucc.exe", kWindows}},
                                 {},
                                 {kSteam, "~/.wine/drive_c/UnrealTournament"}},
                      // Names are the game's: matched without regard to case, shown as
                      // they exist.
                      PlacesCase{"SpelledInAnotherCase",
                                 {{"~/.wine/drive_c/UNREALTOURNAMENT/SYSTEM/UCC.EXE", kWindows}},
                                 {},
                                 {"~/.wine/drive_c/UNREALTOURNAMENT"}},
                      // Steam's old folder is a link to its new one: one installation.
                      PlacesCase{"OneSteamThroughALink",
                                 {{kSteam + "/System/ucc.exe", kWindows}},
                                 {{"~/.steam/steam", "~/.local/share/Steam"}},
                                 {"~/.steam/steam/steamapps/common/Unreal Tournament"}},
                      // The server's own installation comes first, wherever the others are.
                      PlacesCase{"TheServersFirst",
                                 {{"~/.wine/drive_c/UnrealTournament/System/ucc.exe", kWindows},
                                  {"/opt/ut/System/ucc-bin", kX86},
                                  {"~/serverfiles/System/ucc-bin", kX86}},
                                 {},
                                 {"~/serverfiles", "/opt/ut", "~/.wine/drive_c/UnrealTournament"}},
                      // A folder of the right name is not yet a game a build can use.
                      PlacesCase{
                          "WithoutATool",
                          {{"~/serverfiles/System/UnrealTournament.ini", "[Engine.GameEngine]\n"}},
                          {},
                          {}},
                      PlacesCase{"OnlyAnotherProcessorsTool",
                                 {{"~/serverfiles/SystemARM64/ucc-bin-arm64", kArm64}},
                                 {},
                                 {}},
                      PlacesCase{"NoHomeFolder",
                                 {{"~/serverfiles/System/ucc.exe", kWindows},
                                  {"/usr/local/games/ut/System/ucc.exe", kWindows}},
                                 {},
                                 {"/usr/local/games/ut"},
                                 false}),
    [](const auto& row) { return std::string(row.param.name); });

class GameFolderSearch : public ::testing::Test {
protected:
    GameSearch search() const {
        return searchGameFolder(program_.str(), working_.str(), home_.str(), root_.str(), "x86_64");
    }

    TempDir program_;
    TempDir working_;
    TempDir home_;
    TempDir root_;
};

// Where the program is or was started comes first: the usual places are not
// even looked in then.
TEST_F(GameFolderSearch, TheOldWayFirst) {
    writeFile(working_ / "System" / "ucc.exe", kWindows);
    writeFile(home_ / "serverfiles" / "System" / "ucc.exe", kWindows);

    const GameSearch found = search();

    EXPECT_EQ(found.found, GameSearch::Found::WhereStarted);
    EXPECT_EQ(found.installation.base(), working_.str());
    EXPECT_TRUE(found.usual.empty());
}

TEST_F(GameFolderSearch, ThenTheFirstUsualPlace) {
    writeFile(working_ / "System" / "UnrealTournament.ini", "[Engine.GameEngine]\n");
    writeFile(root_ / "opt" / "ut" / "System" / "ucc.exe", kWindows);
    writeFile(home_ / "serverfiles" / "System64" / "ucc-bin-amd64", kX86_64);

    const GameSearch found = search();

    EXPECT_EQ(found.found, GameSearch::Found::InUsualPlace);
    EXPECT_EQ(found.installation.base(), (home_ / "serverfiles").string());
    EXPECT_TRUE(found.installation.hasTool());
    EXPECT_TRUE(found.installation.layout().native());
    EXPECT_EQ(found.usual, (std::vector<std::string>{(home_ / "serverfiles").string(),
                                                     (root_ / "opt" / "ut").string()}));
}

TEST_F(GameFolderSearch, ElseTheWorkingDirectoryWithoutATool) {
    writeFile(home_ / "serverfiles" / "System" / "UnrealTournament.ini", "[Engine.GameEngine]\n");

    const GameSearch found = search();

    EXPECT_EQ(found.found, GameSearch::Found::Nowhere);
    EXPECT_EQ(found.installation.base(), working_.str());
    EXPECT_FALSE(found.installation.hasTool());
    EXPECT_TRUE(found.usual.empty());
}

} // namespace
