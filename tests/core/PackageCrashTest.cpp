#include "build/BuildRun.h"
#include "build/StartRecovery.h"
#include "package/PackageJournal.h"
#include "package/Sources.h"
#include "package/TextureSize.h"
#include "package/Workspace.h"
#include "platform/LockedFile.h"
#include "platform/NewFile.h"
#include "platform/Process.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Processes.h"
#include "tests/support/WholeBuild.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace package = tavrin::package;
namespace platform = tavrin::platform;
using tavrin::common::fingerprintOf;
using tavrin::testing::entries;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::ToolPlacement;
using tavrin::testing::writeFile;

const std::string kName = "milogo";
const std::string kUsers = "[Editor.EditorEngine]\r\nEditPackages=UTBrowser\r\nMine=yes\r\n";
// What the stand-in's NAME.u holds here: the tests only move it about.
const std::string kCompiled = "un paquete compilado";

std::string media(const std::string& file) {
    return std::string(TAVRIN_TEST_DATA) + "/media/" + file;
}

// The native 64-bit build's folder for this machine's processor.
std::string nativeFolder() {
    return platform::machineName() == "aarch64" ? "SystemARM64" : "System64";
}

// A game installation with the user's configuration, as the Windows tool in
// System or, with `native`, as the native 64-bit build in its own folder, and
// what a run killed at some moment left there.
class KilledRun {
public:
    explicit KilledRun(bool native) : native_(native) {
        if (native) {
            const fs::path folder = game_.root() / nativeFolder();
            fs::create_directories(folder);
            tavrin::testing::placeTool(
                folder / (nativeFolder() == "System64" ? "ucc-bin-amd64" : "ucc-bin-arm64"));
            writeFile(folder / "UnrealTournament.ini", kUsers);
        }
    }

    std::string base() const { return game_.rootString(); }
    const fs::path& root() const { return game_.root(); }
    fs::path system() const { return game_.system(); }
    fs::path toolFolder() const { return native_ ? root() / nativeFolder() : system(); }
    fs::path folder() const { return root() / kName; }
    tavrin::game::Installation installation() const {
        return tavrin::testing::installationIn(base());
    }
    tavrin::game::PackagePaths paths() const { return installation().package(kName); }

    // The package step, as the wizard's Next or the command line runs it.
    void packageStep() {
        platform::Cursor cursor(base());
        package::PrepareOutcome prepared =
            package::prepare(installation().paths(),
                             {kName, media("imagemagick-256-colours-64.pcx"),
                              media("sox-mono-8-bit-22050.wav"), true},
                             cursor);
        ASSERT_TRUE(prepared.created);
        ASSERT_TRUE(prepared.journal);
        journal_ = prepared.journal;
        written_ = prepared.written;
    }

    // The texture made the size the logo is drawn at.
    void texture() {
        platform::Cursor cursor(base());
        package::fitLogoToSize(paths(), 128, cursor, written_, journal_.get());
    }

    // A build that stops after the sources, its swap refused: the package
    // folder stays for "Compilar" again, as the window keeps it.
    void sources() {
        fs::create_directories(toolFolder() / "utaux2.ini");
        platform::Cursor cursor(base());
        build::GameTool tool(installation().layout());
        const build::BuildOutcome outcome = build::runBuild(
            {installation(), kName, true, 128, written_, journal_.get()}, cursor, tool, {});
        ASSERT_EQ(outcome.result, build::BuildOutcome::Result::SwapRefused);
        written_ = outcome.written;
        fs::remove(toolFolder() / "utaux2.ini");
    }

    // The tool ended, leaving NAME.u in its folder, which the build wrote
    // down before it put the configuration back.
    void toolLeftThePackage() {
        writeFile(toolFolder() / (kName + ".u"), kCompiled);
        journal_->announceCompiled(fingerprintOf(kCompiled));
    }

    // NAME.u moved where the game loads it.
    void placed() {
        if (native_)
            fs::rename(toolFolder() / (kName + ".u"), system() / (kName + ".u"));
        journal_->announcePlaced();
    }

    // A file cut off half way while written whole: only its temporary is
    // there, announced first.
    void halfWritten(const std::string& place, const fs::path& file, const std::string& bytes) {
        journal_->announce(place, fingerprintOf(bytes));
        writeFile(platform::temporaryFor(file.string()), bytes.substr(0, bytes.size() / 2));
    }

    // The journal as it stands, let go as a killed process lets it go.
    std::shared_ptr<package::PackageJournal>& journal() { return journal_; }

private:
    bool native_;
    GameFolder game_{{.tool = ToolPlacement::Link, .configuration = kUsers}};
    std::shared_ptr<package::PackageJournal> journal_;
    package::WrittenFiles written_;
};

struct Moment {
    const char* label;
    bool native;
    // Runs the real steps up to the moment and lays what the step then under
    // way had left.
    std::function<void(KilledRun&)> cutOff;
    // NAME.u had reached System: the build's result, which stays.
    bool placed = false;
};

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.label;
}

class KilledAt : public ::testing::TestWithParam<Moment> {};

// Whatever moment the run was killed at, the next start leaves nothing of
// it: no package folder, no journal, no NAME.u but a placed one, and the
// next package step of the same name is not refused.
TEST_P(KilledAt, TheNextStartLeavesNothingOfThePackage) {
#ifdef _WIN32
    if (GetParam().native)
        GTEST_SKIP() << "a native tool is a Linux program";
#endif
    KilledRun run(GetParam().native);
    GetParam().cutOff(run);
    run.journal().reset();

    build::recoverInstallation(run.installation());

    std::set<std::string> expectedRoot{"System"};
    if (GetParam().native)
        expectedRoot.insert(nativeFolder());
    EXPECT_EQ(entries(run.root()), expectedRoot);
    EXPECT_FALSE(fs::exists(run.system() / std::string(package::kPackageJournal)));
    if (GetParam().native) {
        EXPECT_FALSE(fs::exists(run.toolFolder() / (kName + ".u")));
    }
    EXPECT_EQ(fs::exists(run.system() / (kName + ".u")), GetParam().placed);
    EXPECT_EQ(readFile(run.toolFolder() / "UnrealTournament.ini"), kUsers);
    if (!GetParam().placed) {
        EXPECT_EQ(package::nameProblem(run.installation().paths(), kName),
                  package::PrepareProblem::None);
    }
}

const std::string kSplash = package::splashSource(kName);

INSTANTIATE_TEST_SUITE_P(
    Steps, KilledAt,
    ::testing::Values(
        Moment{"BeforeTheFolderIsMade", false,
               [](KilledRun& run) {
                   run.journal() = std::make_shared<package::PackageJournal>(run.system().string());
                   run.journal()->begin(kName);
               }},
        Moment{"BeforeTheFirstCopy", false,
               [](KilledRun& run) {
                   run.journal() = std::make_shared<package::PackageJournal>(run.system().string());
                   run.journal()->begin(kName);
                   for (const char* folder : {"Classes", "Sounds", "Textures"})
                       fs::create_directories(run.folder() / folder);
               }},
        Moment{"WhileThePictureIsCopied", false,
               [](KilledRun& run) {
                   run.journal() = std::make_shared<package::PackageJournal>(run.system().string());
                   run.journal()->begin(kName);
                   for (const char* folder : {"Classes", "Sounds", "Textures"})
                       fs::create_directories(run.folder() / folder);
                   run.halfWritten(package::logoPlace(), run.folder() / "Textures" / "logo.pcx",
                                   readFile(media("imagemagick-256-colours-64.pcx")));
               }},
        Moment{"AfterThePackageStep", false, [](KilledRun& run) { run.packageStep(); }},
        Moment{"WhileTheTextureIsWritten", false,
               [](KilledRun& run) {
                   run.packageStep();
                   fs::remove(run.folder() / "Textures" / "logo.pcx");
                   run.halfWritten(package::logoPlace(), run.folder() / "Textures" / "logo.pcx",
                                   std::string(4000, 't'));
               }},
        Moment{"AfterTheTexture", false,
               [](KilledRun& run) {
                   run.packageStep();
                   run.texture();
               }},
        Moment{"WhileASourceIsWritten", false,
               [](KilledRun& run) {
                   run.packageStep();
                   run.texture();
                   run.halfWritten(package::sourcePlace("splash.uc"),
                                   run.folder() / "Classes" / "splash.uc", kSplash);
               }},
        Moment{"AfterTheSources", false,
               [](KilledRun& run) {
                   run.packageStep();
                   run.texture();
                   run.sources();
               }},
        Moment{"AfterTheToolBeforeTheMove", true,
               [](KilledRun& run) {
                   run.packageStep();
                   run.texture();
                   run.sources();
                   run.toolLeftThePackage();
               }},
        Moment{"AfterTheToolInSystem", false,
               [](KilledRun& run) {
                   run.packageStep();
                   run.texture();
                   run.sources();
                   run.toolLeftThePackage();
               }},
        Moment{"AfterTheMove", true,
               [](KilledRun& run) {
                   run.packageStep();
                   run.texture();
                   run.sources();
                   run.toolLeftThePackage();
                   run.placed();
               },
               true}),
    [](const auto& row) { return std::string(row.param.label); });

// What is not the killed run's stays, byte for byte: a file of the user's in
// the package folder, a picture that holds other bytes now, and a NAME.u in
// the tool's folder with other bytes than the tool left.
TEST(PackageRecovery, FilesThatAreNotOursStay) {
#ifdef _WIN32
    GTEST_SKIP() << "a native tool is a Linux program";
#endif
    KilledRun run(true);
    run.packageStep();
    run.toolLeftThePackage();
    writeFile(run.folder() / "Textures" / "logo.pcx", "el logo del usuario");
    writeFile(run.folder() / "Sounds" / "mio.txt", "mio");
    writeFile(run.toolFolder() / (kName + ".u"), "otro paquete");
    run.journal().reset();

    build::recoverInstallation(run.installation());

    EXPECT_EQ(entries(run.folder()), (std::set<std::string>{"Sounds", "Textures"}));
    EXPECT_EQ(entries(run.folder() / "Textures"), std::set<std::string>{"logo.pcx"});
    EXPECT_EQ(readFile(run.folder() / "Textures" / "logo.pcx"), "el logo del usuario");
    EXPECT_EQ(entries(run.folder() / "Sounds"), std::set<std::string>{"mio.txt"});
    EXPECT_EQ(readFile(run.toolFolder() / (kName + ".u")), "otro paquete");
    EXPECT_FALSE(fs::exists(run.system() / std::string(package::kPackageJournal)));
}

// A package folder whose run is alive (a wizard waiting in step 3) is its
// own: a second start leaves it and its journal as they are.
TEST(PackageRecovery, LeavesAPackageAnotherRunHolds) {
    KilledRun run(false);
    run.packageStep();
    const std::set<std::string> before = entries(run.folder() / "Textures");
    const std::string journal = readFile(run.system() / std::string(package::kPackageJournal));

    EXPECT_EQ(package::recoverPackageFolder(run.installation()), std::nullopt);

    EXPECT_EQ(entries(run.folder() / "Textures"), before);
    EXPECT_EQ(readFile(run.system() / std::string(package::kPackageJournal)), journal);
}

// A journal whoever can write the System folder planted: what it names
// outside the package folder, or through a link, is never touched.
struct Planted {
    const char* label;
    // The journal's folder line; "@outside" stands for the outside folder.
    std::string folder;
    // BASE\NAME (with `linkedFolder`) or BASE\NAME\Textures (with
    // `linkedTextures`) a link to the outside folder.
    bool linkedFolder = false;
    bool linkedTextures = false;
};

void PrintTo(const Planted& row, std::ostream* out) {
    *out << row.label;
}

class PlantedPackageJournal : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedPackageJournal, LeavesEveryOutsideFileAsItIs) {
#ifdef _WIN32
    if (GetParam().linkedFolder || GetParam().linkedTextures)
        GTEST_SKIP() << "links to folders are a privilege on Windows";
#endif
    KilledRun run(false);
    const fs::path outside = run.root().parent_path() / "fuera";
    const std::string picture = readFile(media("imagemagick-256-colours-64.pcx"));
    writeFile(outside / "Textures" / "logo.pcx", picture);
    writeFile(outside / "logo.pcx", picture);
    std::string name = GetParam().folder;
    if (name == "@outside")
        name = outside.string();
    if (GetParam().linkedFolder)
        fs::create_directory_symlink(outside, run.root() / kName);
    if (GetParam().linkedTextures) {
        fs::create_directories(run.folder());
        fs::create_directory_symlink(outside, run.folder() / "Textures");
    }
    package::PackageRecord record{
        name, {{package::logoPlace(), fingerprintOf(picture)}}, {}, false};
    writeFile(run.system() / std::string(package::kPackageJournal),
              package::packageJournalText(record));

    build::recoverInstallation(run.installation());

    EXPECT_EQ(readFile(outside / "Textures" / "logo.pcx"), picture);
    EXPECT_EQ(readFile(outside / "logo.pcx"), picture);
    EXPECT_EQ(entries(outside), (std::set<std::string>{"Textures", "logo.pcx"}));
    if (GetParam().linkedFolder) {
        EXPECT_TRUE(fs::is_symlink(run.root() / kName));
    }
    if (GetParam().linkedTextures) {
        EXPECT_TRUE(fs::is_symlink(run.folder() / "Textures"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Journals, PlantedPackageJournal,
    ::testing::Values(Planted{"AnAbsoluteFolder", "@outside"}, Planted{"AFolderAbove", "../fuera"},
                      Planted{"AFolderAboveTheWindowsWay", "..\\fuera"},
                      Planted{"AGameFolder", "System"},
                      Planted{"APackageFolderThatIsALink", kName, true, false},
                      Planted{"ATexturesFolderThatIsALink", kName, false, true}),
    [](const auto& row) { return std::string(row.param.label); });

// The journal's text: what is read back is what was written, and a line cut
// short is never taken for one written whole.
TEST(PackageJournalText, ReadsBackWhatWasWrittenAndNeverACutLine) {
    const package::PackageRecord record{kName,
                                        {{package::logoPlace(), fingerprintOf("a")},
                                         {package::logoPlace(), fingerprintOf("b")},
                                         {package::audioPlace(), fingerprintOf("c")}},
                                        {fingerprintOf("d")},
                                        true};
    const std::string text = package::packageJournalText(record);
    EXPECT_EQ(package::parsePackageJournal(text), record);
    // Each cut: the lines before it are all it says.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        const std::optional<package::PackageRecord> read =
            package::parsePackageJournal(text.substr(0, cut));
        const auto end = text.substr(0, cut).rfind('\n');
        const std::string whole = end == std::string::npos ? "" : text.substr(0, end + 1);
        if (read) {
            EXPECT_EQ(package::packageJournalText(*read), whole) << cut;
        } else {
            EXPECT_LT(std::count(whole.begin(), whole.end(), '\n'), 2) << cut;
        }
    }
}

#ifndef _WIN32
// The whole sequence killed while the game's tool compiles, on the native
// layout: the next start puts the configuration back and leaves nothing of
// the package, NAME.u included.
TEST(PackageRecovery, KilledWhileTheToolRunsLeavesNothingOfThePackage) {
    KilledRun run(true);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setpgid(0, 0);
        // The tool waits at its start until it is killed.
        ::setenv("UCC_STANDIN_DELAY_BEFORE_MS", "60000", 1);
        tavrin::testing::runWholeSequence(run.base(), kName);
        ::_exit(0);
    }
    ::setpgid(child, child);
    // Until the tool is started, the patched copy live.
    std::vector<pid_t> tools;
    for (int wait = 0; wait < 6000 && tools.empty(); ++wait) {
        tools = tavrin::testing::childrenOf(child);
        if (tools.empty())
            ::usleep(10 * 1000);
    }
    ::kill(-child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const pid_t tool : tools)
        ::kill(-tool, SIGKILL);
    for (const pid_t tool : tools)
        EXPECT_TRUE(tavrin::testing::waitUntilEnded(tool));
    ASSERT_FALSE(tools.empty()) << "the tool never started";
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(run.folder() / "Classes" / "splash.uc"));
    // As the tool leaves it when cut off.
    writeFile(run.toolFolder() / (kName + ".u"), "a medio escribir");

    build::recoverInstallation(run.installation());

    EXPECT_EQ(entries(run.root()), (std::set<std::string>{"System", nativeFolder()}));
    EXPECT_FALSE(fs::exists(run.system() / std::string(package::kPackageJournal)));
    EXPECT_FALSE(fs::exists(run.toolFolder() / (kName + ".u")));
    EXPECT_EQ(readFile(run.toolFolder() / "UnrealTournament.ini"), kUsers);
}
#endif

} // namespace
