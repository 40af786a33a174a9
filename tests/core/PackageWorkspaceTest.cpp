#include "package/Workspace.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavrin::testing::entries;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;
using namespace tavrin::package;

// A game folder UT (BASE) with its System folder, and media chosen from
// elsewhere by absolute paths, as the file dialogs give them.
class PackageWorkspace : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(system);
        base = fs::canonical(tmp / "UT");
        system = base / "System";
        package = base / "milogo";
        writeFile(tmp / "media" / "mi foto.pcx", image);
        writeFile(tmp / "media" / "saludo.wav", audio);
        inputs.imagePath = (tmp / "media" / "mi foto.pcx").string();
        inputs.audioPath = (tmp / "media" / "saludo.wav").string();
    }

    void prepare() {
        const PrepareOutcome outcome =
            tavrin::package::prepare(tavrin::game::GamePaths(base.string()), inputs, cursor);
        EXPECT_EQ(outcome.problem, PrepareProblem::None);
        creado = outcome.created;
        written = outcome.written;
        journal = outcome.journal;
    }

    // The clean-up with the cursor where `here` is; returns where it ends.
    std::string cleanUp(const fs::path& here) {
        cursor = tavrin::platform::Cursor(here.string());
        limpiar(tavrin::game::PackagePaths(base.string(), "milogo"), cursor, written,
                journal.get());
        return cursor.folder();
    }

    TempDir tmp;
    fs::path base;
    fs::path system = tmp / "UT" / "System";
    fs::path package;
    const std::string image = std::string("\x0a\x05\x01\x08", 4) + std::string(300, '\0') + "pcx";
    const std::string audio = "RIFF" + std::string(100, '\x80') + "wav";
    PackageInputs inputs{"milogo", {}, {}, true};
    bool creado = false;
    WrittenFiles written;
    std::shared_ptr<PackageJournal> journal;
    tavrin::platform::Cursor cursor{"/nonexistent"};
};

// The checks before anything is made, in their order; relative paths are
// taken from the game folder.
struct Check {
    const char* label;
    PackageInputs inputs;
    PrepareProblem problem;
};

// The row's label, as the test listing shows it.
void PrintTo(const Check& row, std::ostream* out) {
    *out << row.label;
}

class PrepareChecks : public PackageWorkspace, public ::testing::WithParamInterface<Check> {};

TEST_P(PrepareChecks, StopAtTheFirstProblemAndMakeNothing) {
    writeFile(base / "fotos" / "logo.pcx", image);
    writeFile(base / "saludo.wav", audio);
    writeFile(system / "Tomado.u", "package");
    fs::create_directories(system / "Carpeta.u");

    const PrepareOutcome outcome =
        tavrin::package::prepare(tavrin::game::GamePaths(base.string()), GetParam().inputs, cursor);

    EXPECT_EQ(outcome.problem, GetParam().problem);
    EXPECT_EQ(outcome.created, GetParam().problem == PrepareProblem::None);
    const std::set<std::string> made = entries(base);
    EXPECT_EQ(made.size(), GetParam().problem == PrepareProblem::None ? 4U : 3U);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PrepareChecks,
    ::testing::Values(
        Check{"NoName", {"", "fotos/logo.pcx", "saludo.wav", true}, PrepareProblem::NoName},
        Check{"BlanksAreAName",
              {" ", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::NameTaken},
        Check{"NoPicture",
              {"milogo", "fotos/otro.pcx", "saludo.wav", true},
              PrepareProblem::NoPicture},
        Check{
            "PictureIsAFolder", {"milogo", "fotos", "saludo.wav", true}, PrepareProblem::NoPicture},
        Check{"NoSound", {"milogo", "fotos/logo.pcx", "", true}, PrepareProblem::NoSound},
        Check{"NoSoundWanted", {"milogo", "fotos/logo.pcx", "", false}, PrepareProblem::None},
        Check{"CompiledPackageExists",
              {"tomado", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::NameTaken},
        Check{"NotAnIdentifier",
              {"mi-logo", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::NameTaken},
        Check{"TheGamesSystemFolder",
              {"system", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::ReservedName},
        Check{"AGameFolderThisOneLacks",
              {"Music", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::ReservedName},
        Check{"ANativeToolsFolder",
              {"systemarm64", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::ReservedName},
        Check{"TheGamesWebFolder",
              {"WEB", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::ReservedName},
        Check{"ADeviceName",
              {"nul", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::ReservedName},
        Check{"ASerialPort",
              {"COM1", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::ReservedName},
        Check{"ADeviceNameWithinAName",
              {"NULO", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::None},
        Check{"AFolderNamedLikeThePackage",
              {"Carpeta", "fotos/logo.pcx", "saludo.wav", true},
              PrepareProblem::None}),
    [](const auto& row) { return std::string(row.param.label); });

class CreateAndFill : public PackageWorkspace, public ::testing::WithParamInterface<bool> {};

TEST_P(CreateAndFill, MakesTheTreeAndCopiesTheMedia) {
    inputs.withAudio = GetParam();

    prepare();

    EXPECT_TRUE(creado);
    EXPECT_EQ(entries(base), (std::set<std::string>{"System", "milogo"}));
    EXPECT_EQ(entries(package), (std::set<std::string>{"Classes", "Sounds", "Textures"}));
    EXPECT_TRUE(fs::is_empty(package / "Classes"));
    EXPECT_EQ(entries(package / "Textures"), std::set<std::string>{"logo.pcx"});
    EXPECT_EQ(readFile(package / "Textures" / "logo.pcx"), image);
    if (inputs.withAudio) {
        EXPECT_EQ(entries(package / "Sounds"), std::set<std::string>{"audio.wav"});
        EXPECT_EQ(readFile(package / "Sounds" / "audio.wav"), audio);
    } else {
        EXPECT_TRUE(fs::is_empty(package / "Sounds"));
    }
    // Only the package's journal, which names the folder and each copy with
    // its bytes, for a start after a crash to take them away.
    EXPECT_EQ(entries(system), std::set<std::string>{"tavrin-package.journal"});
    PackageRecord expected{
        "milogo", {{logoPlace(), tavrin::common::fingerprintOf(image)}}, {}, false};
    if (inputs.withAudio)
        expected.files.emplace(audioPlace(), tavrin::common::fingerprintOf(audio));
    ASSERT_TRUE(journal);
    EXPECT_EQ(parsePackageJournal(journal->contents()), expected);
}

std::string audioLabel(const ::testing::TestParamInfo<bool>& param) {
    return param.param ? "WithAudio" : "WithoutAudio";
}

INSTANTIATE_TEST_SUITE_P(Audio, CreateAndFill, ::testing::Values(true, false), audioLabel);

// A tree that is there before step 2, spelt in any case, is the user's:
// nothing in it is replaced, and no second tree is made beside it.
TEST_F(PackageWorkspace, AnExistingTreeIsLeftAsItIs) {
    writeFile(base / "MILOGO" / "textures" / "LOGO.PCX", std::string(5000, 'o'));
    writeFile(base / "MILOGO" / "SOUNDS" / "Audio.Wav", std::string(5000, 'o'));
    fs::create_directories(base / "MILOGO" / "Classes");

    const PrepareOutcome outcome =
        tavrin::package::prepare(tavrin::game::GamePaths(base.string()), inputs, cursor);

    EXPECT_EQ(outcome.problem, PrepareProblem::FolderExists);
    EXPECT_FALSE(outcome.created);
    EXPECT_EQ(entries(base), (std::set<std::string>{"MILOGO", "System"}));
    EXPECT_EQ(entries(base / "MILOGO"), (std::set<std::string>{"Classes", "SOUNDS", "textures"}));
    EXPECT_EQ(readFile(base / "MILOGO" / "textures" / "LOGO.PCX"), std::string(5000, 'o'));
    EXPECT_EQ(readFile(base / "MILOGO" / "SOUNDS" / "Audio.Wav"), std::string(5000, 'o'));
    EXPECT_EQ(entries(base / "MILOGO" / "textures").size(), 1U);
    EXPECT_EQ(entries(base / "MILOGO" / "SOUNDS").size(), 1U);
    EXPECT_TRUE(entries(base / "MILOGO" / "Classes").empty());
}

// What may stand under the package's name before step 2: each is left byte
// for byte as it was, and nothing is made beside it.
struct ExistingCase {
    const char* label;
    // Files under BASE\milogo, by their place in it, and their bytes; a
    // folder alone when empty.
    std::vector<std::pair<std::string, std::string>> files;
    bool folderIsALink = false;
};

void PrintTo(const ExistingCase& row, std::ostream* out) {
    *out << row.label;
}

class ExistingPackageFolder : public PackageWorkspace,
                              public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingPackageFolder, IsTheUsersAndStaysAsItIs) {
    const ExistingCase& row = GetParam();
    fs::path folder = package;
    if (std::string_view(row.label) == "AFileOfTheName") {
        writeFile(package, "no es una carpeta");
        EXPECT_EQ(tavrin::package::prepare(tavrin::game::GamePaths(base.string()), inputs, cursor)
                      .problem,
                  PrepareProblem::FolderExists);
        EXPECT_EQ(readFile(package), "no es una carpeta");
        return;
    }
    if (row.folderIsALink) {
        folder = tmp / "elsewhere";
        fs::create_directories(folder);
        fs::create_directory_symlink(folder, package);
    }
    fs::create_directories(folder);
    for (const auto& [place, bytes] : row.files)
        writeFile(folder / place, bytes);
    const std::set<std::string> before = entries(folder);

    const PrepareOutcome outcome =
        tavrin::package::prepare(tavrin::game::GamePaths(base.string()), inputs, cursor);
    EXPECT_EQ(outcome.problem, PrepareProblem::FolderExists);
    EXPECT_FALSE(outcome.created);
    // The window's clean-up runs only for a folder prepare made; a clean-up
    // by name still keeps a tree it finds the user's files in.
    EXPECT_EQ(entries(base), (std::set<std::string>{"System", "milogo"}));
    EXPECT_EQ(entries(folder), before);
    for (const auto& [place, bytes] : row.files)
        EXPECT_EQ(readFile(folder / place), bytes) << place;
}

std::vector<ExistingCase> existingCases() {
    std::vector<ExistingCase> rows{
        ExistingCase{"Empty", {}},
        ExistingCase{"WithTheUsersFiles",
                     {{"Classes/splash.uc", "mi clase\r\n"},
                      {"Textures/logo.pcx", "mi logo"},
                      {"Sounds/audio.wav", "mi sonido"}}},
        ExistingCase{"WithAFileOfOursFromAnInterruptedBuild",
                     {{"Textures/logo.pcx",
                       std::string("\x0a\x05\x01\x08", 4) + std::string(300, '\0') + "pcx"}}},
        ExistingCase{"AFileOfTheName", {}}};
#ifndef _WIN32
    rows.push_back(
        ExistingCase{"ALinkToAFolderElsewhere", {{"Textures/logo.pcx", "de otro sitio"}}, true});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rows, ExistingPackageFolder, ::testing::ValuesIn(existingCases()),
                         [](const ::testing::TestParamInfo<ExistingCase>& row) {
                             return std::string(row.param.label);
                         });

// A path typed by hand relative to the game folder is looked up from inside
// Textures, where it names nothing: the logo is missing and the build fails.
// A path typed relative is taken from the game folder, where the check found
// the file, for the copy too.
TEST_F(PackageWorkspace, ARelativeImagePathIsTakenFromTheGameFolder) {
    writeFile(base / "fotos" / "logo.pcx", image);
    inputs.imagePath = "fotos\\logo.pcx";

    prepare();

    EXPECT_TRUE(creado);
    EXPECT_EQ(readFile(package / "Textures" / "logo.pcx"), image);
    EXPECT_EQ(readFile(package / "Sounds" / "audio.wav"), audio);
}

#ifndef _WIN32
// A game folder the package folder cannot be made in is named as such, not
// as a missing file.
TEST_F(PackageWorkspace, AGameFolderThatCannotBeWrittenInSaysSo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes in any folder";
    fs::permissions(base, fs::perms::owner_write, fs::perm_options::remove);

    const auto outcome =
        tavrin::package::prepare(tavrin::game::GamePaths(base.string()), inputs, cursor);
    fs::permissions(base, fs::perms::owner_write, fs::perm_options::add);

    EXPECT_EQ(outcome.problem, PrepareProblem::CopyFailed);
    ASSERT_TRUE(outcome.copyFailure.has_value());
    EXPECT_EQ(outcome.copyFailure->kind, tavrin::platform::ErrorKind::NoPermission);
    EXPECT_FALSE(outcome.created);
    EXPECT_FALSE(fs::exists(package));
}

// A picture that cannot be read is reported with the file and the reason,
// and the package folder made for it goes again.
TEST_F(PackageWorkspace, AMediaCopyThatFailsIsReportedAndUndone) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    writeFile(base / "fotos" / "logo.pcx", image);
    fs::permissions(base / "fotos" / "logo.pcx", fs::perms::none);
    inputs.imagePath = "fotos\\logo.pcx";

    const auto outcome =
        tavrin::package::prepare(tavrin::game::GamePaths(base.string()), inputs, cursor);

    EXPECT_EQ(outcome.problem, tavrin::package::PrepareProblem::CopyFailed);
    ASSERT_TRUE(outcome.copyFailure.has_value());
    EXPECT_EQ(outcome.copyFailure->file, "fotos\\logo.pcx");
    EXPECT_EQ(outcome.copyFailure->kind, tavrin::platform::ErrorKind::NoPermission);
    EXPECT_FALSE(outcome.created);
    EXPECT_FALSE(fs::exists(package));
}
#endif

TEST_F(PackageWorkspace, CleanUpOnCancelRemovesEverythingAndLeavesTheConfiguration) {
    writeFile(system / "UnrealTournament.ini", "user\r\n");
    writeFile(system / "utaux2.ini", "leftover\r\n");
    prepare();

    EXPECT_EQ(cleanUp(system), base.string());

    EXPECT_EQ(entries(base), std::set<std::string>{"System"});
    EXPECT_EQ(readFile(system / "UnrealTournament.ini"), "user\r\n");
    EXPECT_EQ(readFile(system / "utaux2.ini"), "leftover\r\n");
}

// A build whose first rename failed leaves the patched copy beside the user's
// untouched file; closing the window cleans up without touching either.
TEST_F(PackageWorkspace, CleanUpWithoutASwapLeavesTheConfigurationFiles) {
    prepare();
    writeFile(system / "unrealtournament.ini", "user\r\n");
    writeFile(system / "utaux.ini", "patched\r\n");
    writeFile(system / "UTAUX2.INI", "other\r\n");

    cleanUp(system);

    EXPECT_EQ(entries(system),
              (std::set<std::string>{"UTAUX2.INI", "unrealtournament.ini", "utaux.ini"}));
    EXPECT_EQ(readFile(system / "unrealtournament.ini"), "user\r\n");
    EXPECT_EQ(readFile(system / "utaux.ini"), "patched\r\n");
    EXPECT_EQ(readFile(system / "UTAUX2.INI"), "other\r\n");
    EXPECT_EQ(entries(base), std::set<std::string>{"System"});
}

TEST_F(PackageWorkspace, CleanUpKeepsWhatItDidNotMake) {
    prepare();
    writeFile(package / "LEEME.txt", "mine");
    writeFile(package / "Classes" / "Extra.uc", "mine too");
    writeFile(package / "Classes" / "splash.uc", "source\r\n");
    written[sourcePlace("splash.uc")] = tavrin::common::fingerprintOf("source\r\n");

    EXPECT_EQ(cleanUp(base), base.string());

    EXPECT_EQ(entries(package), (std::set<std::string>{"Classes", "LEEME.txt"}));
    EXPECT_EQ(entries(package / "Classes"), std::set<std::string>{"Extra.uc"});
    EXPECT_EQ(readFile(package / "LEEME.txt"), "mine");
}

// A file under one of our names that does not hold what this run wrote
// there, or that is a link, is not ours: it stays, and so do its folders.
TEST_F(PackageWorkspace, CleanUpKeepsOurNamesWithOtherBytes) {
    prepare();
    writeFile(package / "Textures" / "logo.pcx", "el logo del usuario");
    writeFile(package / "Classes" / "splash.uc", "mi clase\r\n");
#ifndef _WIN32
    writeFile(tmp / "fuera.wav", audio);
    fs::remove(package / "Sounds" / "audio.wav");
    fs::create_symlink(tmp / "fuera.wav", package / "Sounds" / "audio.wav");
#endif

    cleanUp(base);

    EXPECT_EQ(readFile(package / "Textures" / "logo.pcx"), "el logo del usuario");
    EXPECT_EQ(readFile(package / "Classes" / "splash.uc"), "mi clase\r\n");
#ifndef _WIN32
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(package / "Sounds" / "audio.wav")));
    EXPECT_EQ(readFile(tmp / "fuera.wav"), audio);
#endif
}

// What is left of the package tree when the clean-up runs, and where the
// cursor is: the clean-up must not delete the files and folders it looks for
// anywhere but inside the tree.
enum class Tree { Gone, EmptyPackageFolder, OnlyClasses };
enum class Standing { System, Base };

void PrintTo(Tree tree, std::ostream* out) {
    static const char* const names[] = {"Gone", "EmptyPackageFolder", "OnlyClasses"};
    *out << names[static_cast<int>(tree)];
}

void PrintTo(Standing standing, std::ostream* out) {
    *out << (standing == Standing::System ? "System" : "Base");
}

class CleanUpOfAMissingTree : public PackageWorkspace,
                              public ::testing::WithParamInterface<std::tuple<Tree, Standing>> {};

TEST_P(CleanUpOfAMissingTree, TouchesNothingOutsideThePackage) {
    const auto [tree, standing] = GetParam();
    if (tree == Tree::EmptyPackageFolder)
        fs::create_directories(package);
    if (tree == Tree::OnlyClasses) {
        writeFile(package / "Classes" / "SplashNotify.uc", "source\r\n");
        written[sourcePlace("SplashNotify.uc")] = tavrin::common::fingerprintOf("source\r\n");
    }

    const fs::path here = standing == Standing::System ? system : base;
    const std::set<std::string> files = {"logo.pcx", "audio.wav", "splash.uc",
                                         "SplashHUDMutator.uc", "SplashNotify.uc"};
    std::set<std::string> folders = {"Classes", "Textures", "Sounds"};
    if (standing == Standing::System)
        folders.insert("milogo");
    for (const std::string& file : files)
        writeFile(here / file, "sentinel");
    for (const std::string& folder : folders)
        fs::create_directory(here / folder);

    EXPECT_EQ(this->cleanUp(here), base.string());

    for (const std::string& file : files)
        EXPECT_EQ(readFile(here / file), "sentinel") << file;
    for (const std::string& folder : folders)
        EXPECT_TRUE(fs::is_directory(here / folder)) << folder;
    EXPECT_FALSE(fs::exists(package));
}

std::string stateLabel(const ::testing::TestParamInfo<std::tuple<Tree, Standing>>& param) {
    static const char* const trees[] = {"TreeGone", "EmptyPackageFolder", "OnlyClasses"};
    const Tree tree = std::get<0>(param.param);
    const Standing standing = std::get<1>(param.param);
    return std::string(trees[static_cast<int>(tree)]) +
           (standing == Standing::System ? "InSystem" : "InBase");
}

INSTANTIATE_TEST_SUITE_P(States, CleanUpOfAMissingTree,
                         ::testing::Combine(::testing::Values(Tree::Gone, Tree::EmptyPackageFolder,
                                                              Tree::OnlyClasses),
                                            ::testing::Values(Standing::System, Standing::Base)),
                         stateLabel);

} // namespace
