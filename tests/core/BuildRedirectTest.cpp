// The redirect file NAME.u.uz, made by the game's tool (here the stand-in)
// for each layout the tool comes in; what the tool could not make is told
// with its log's lines, and a .uz the user already has is never replaced.

#include "build/Redirect.h"
#include "game/Installation.h"
#include "platform/FileSystem.h"
#include "tests/support/Environment.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"
#include "wording/RedirectText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace tavrin;
namespace support = tavrin::testing;
using Result = build::RedirectOutcome::Result;

const std::string kPackage = std::string("\xc1\x83\x2a\x9e", 4) + "el paquete compilado";

struct LayoutCase {
    const char* name;
    std::string tool; // relative to the game folder
};

void PrintTo(const LayoutCase& row, std::ostream* out) {
    *out << row.name;
}

class RedirectPerLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    RedirectPerLayout() : home_("HOME") {
        support::setVariable("HOME", homeFolder_.str().c_str());
        fs::create_directories(game_ / "System");
        fs::create_directories((game_ / GetParam().tool).parent_path());
        support::placeTool(game_ / GetParam().tool);
        support::writeFile(game_ / "System" / "milogo.u", kPackage);
    }

    support::VariableGuard home_;
    support::TempDir homeFolder_;
    support::TempDir game_;
};

TEST_P(RedirectPerLayout, TheToolMakesTheUzBesideThePackage) {
    const game::Installation game = support::installationIn(game_.str());
    ASSERT_TRUE(game.hasTool());
    build::GameTool tool(game.layout());

    const build::RedirectOutcome outcome = build::makeRedirectFile(game, "milogo", tool, {});

    EXPECT_EQ(outcome.result, Result::Made) << ::testing::PrintToString(outcome.toolErrors);
    EXPECT_EQ(platform::absolutePath(outcome.file),
              platform::absolutePath((game_ / "System" / "milogo.u.uz").string()));
    const std::string written = support::readFile(game_ / "System" / "milogo.u.uz");
    EXPECT_TRUE(build::hasRedirectHeader(written, "milogo.u"));
    EXPECT_EQ(support::readFile(game_ / "System" / "milogo.u"), kPackage);
    EXPECT_TRUE(support::entries(homeFolder_.path()).empty());
    EXPECT_EQ(redirectOutcomeText(outcome, "milogo", "/srv/ut/System/milogo.u.uz"),
              "milogo.u.uz está en /srv/ut/System/milogo.u.uz.\nSúbelo a tu servidor de "
              "redirección, junto a los demás archivos .uz.");
}

const LayoutCase kLayouts[] = {
    {"WindowsTool", "System/ucc.exe"},
#ifndef _WIN32
    {"NativeInItsOwnFolder", "System64/ucc-bin-amd64"},
    {"NativeInSystem", "System/ucc-bin"},
#endif
};

INSTANTIATE_TEST_SUITE_P(EachLayout, RedirectPerLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Redirect, EachLayoutsToolIsToldTheFileItsOwnWay) {
    const support::TempDir base;
    const game::Installation windows = support::installationIn(base.str());
    EXPECT_EQ(build::compressWords(windows, "milogo"),
              (std::vector<std::string>{"compress", "milogo.u"}));
#ifndef _WIN32
    fs::create_directories(base / "System64");
    support::placeTool(base / "System64" / "ucc-bin-amd64");
    const game::Installation native = support::installationIn(base.str());
    ASSERT_TRUE(native.layout().native());
    EXPECT_EQ(build::compressWords(native, "milogo"),
              (std::vector<std::string>{"compress", (base / "System" / "milogo.u").string()}));
#endif
}

class RedirectWithFakeTool : public ::testing::Test {
protected:
    RedirectWithFakeTool() { support::writeFile(game_.system() / "milogo.u", kPackage); }

    build::RedirectOutcome make() {
        return build::makeRedirectFile(support::installationIn(game_.rootString()), "milogo", tool_,
                                       {});
    }

    support::GameFolder game_{{support::ToolPlacement::Link}};
    support::FakeTool tool_;
};

TEST_F(RedirectWithFakeTool, AFailureIsToldWithTheToolsLogLine) {
    tool_.endAfter = 0ms;
    tool_.writeAfter = 0ms;
    tool_.writePath = game_.system() / "UCC.log";
    tool_.writeBytes = "Log: Log file open\r\nError: Can't write milogo.u.uz\r\nLog: Exiting.\r\n";

    const build::RedirectOutcome outcome = make();

    EXPECT_EQ(outcome.result, Result::NotMade);
    EXPECT_EQ(outcome.toolErrors, std::vector<std::string>{"Error: Can't write milogo.u.uz"});
    EXPECT_FALSE(fs::exists(game_.system() / "milogo.u.uz"));
    EXPECT_EQ(redirectOutcomeText(outcome, "milogo", "x"),
              "No se ha podido crear milogo.u.uz.\nLa herramienta del juego ha dicho:\n"
              "Error: Can't write milogo.u.uz");
}

TEST_F(RedirectWithFakeTool, AFileThatIsNoUzIsNotTakenForOne) {
    tool_.endAfter = 0ms;
    tool_.writeAfter = 0ms;
    tool_.writePath = game_.system() / "milogo.u.uz";
    tool_.writeBytes = "a medias";

    const build::RedirectOutcome outcome = make();

    EXPECT_EQ(outcome.result, Result::NotMade);
    EXPECT_FALSE(fs::exists(game_.system() / "milogo.u.uz"));
    EXPECT_EQ(redirectOutcomeText(outcome, "milogo", "x"),
              "No se ha podido crear milogo.u.uz.\nLa herramienta del juego no lo ha creado "
              "(código de salida 0).");
}

TEST_F(RedirectWithFakeTool, AUzTheUserHasIsLeftAsItIs) {
    support::writeFile(game_.system() / "milogo.u.uz", "del usuario");

    const build::RedirectOutcome outcome = make();

    EXPECT_EQ(outcome.result, Result::AlreadyThere);
    EXPECT_TRUE(tool_.starts.empty());
    EXPECT_EQ(support::readFile(game_.system() / "milogo.u.uz"), "del usuario");
    EXPECT_EQ(redirectOutcomeText(outcome, "milogo", "/srv/ut/System/milogo.u.uz"),
              "Ya existe /srv/ut/System/milogo.u.uz. No se ha tocado: bórralo o renómbralo tú "
              "y vuelve a intentarlo.");
}

TEST_F(RedirectWithFakeTool, WithoutThePackageNothingRuns) {
    fs::remove(game_.system() / "milogo.u");

    const build::RedirectOutcome outcome = make();

    EXPECT_EQ(outcome.result, Result::NoPackage);
    EXPECT_TRUE(tool_.starts.empty());
    EXPECT_EQ(redirectOutcomeText(outcome, "milogo", "x"),
              "No se ha creado milogo.u.uz: no existe milogo.u en la carpeta System.");
}

TEST_F(RedirectWithFakeTool, TheUserMayStopTheTool) {
    tool_.writeAfter = 0ms;
    tool_.writePath = game_.system() / "milogo.u.uz";
    tool_.writeBytes = "a medias";
    build::WaitHooks hooks;
    hooks.stopRequested = [] { return true; };

    const build::RedirectOutcome outcome = build::makeRedirectFile(
        support::installationIn(game_.rootString()), "milogo", tool_, hooks);

    EXPECT_EQ(outcome.result, Result::Stopped);
    EXPECT_EQ(tool_.stops, 1);
    EXPECT_FALSE(fs::exists(game_.system() / "milogo.u.uz"));
}

TEST(RedirectHeader, IsReadAsTheEngineWritesIt) {
    struct Row {
        const char* what;
        std::string bytes;
        bool accepted;
    };
    const std::string name = std::string("\x09", 1) + "milogo.u" + std::string(1, '\0');
    const std::string utf16 =
        std::string("\x89", 1) /* -9: UTF-16 */ + std::string("m\0i\0l\0o\0g\0o\0.\0u\0\0\0", 18);
    const std::vector<Row> rows = {
        {"later signature", std::string("\x2e\x16\0\0", 4) + name + "body", true},
        {"first signature", std::string("\xd2\x04\0\0", 4) + name + "body", true},
        {"name in UTF-16", std::string("\x2e\x16\0\0", 4) + utf16, true},
        {"another signature", std::string("\x2f\x16\0\0", 4) + name, false},
        {"another name", std::string("\x2e\x16\0\0", 4) + "\x09" + "otrolo.u" + '\0', false},
        {"cut short", std::string("\x2e\x16\0\0", 4) + name.substr(0, 5), false},
        {"nothing", "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(build::hasRedirectHeader(row.bytes, "milogo.u"), row.accepted) << row.what;
    // A path before the name, as a tool may keep what it was given.
    const std::string path = "C:\\UT\\System\\milogo.u";
    EXPECT_TRUE(build::hasRedirectHeader(std::string("\x2e\x16\0\0", 4) +
                                             static_cast<char>(path.size() + 1) + path + '\0',
                                         "milogo.u"));
}

// A game folder another build holds is told as the build tells it, with the
// button that tries again; a running game likewise.
TEST(RedirectWords, AHeldGameFolderIsToldWithTheButtonToPressAgain) {
    build::RedirectOutcome held;
    held.result = Result::Busy;
    held.lockFolder = "/srv/ut/System";
    EXPECT_EQ(redirectOutcomeText(held, "milogo", "/srv/ut/System/milogo.u.uz"),
              "Otra compilación está en marcha en la carpeta del juego /srv/ut/System.\nNo se ha "
              "tocado nada. Espera a que termine y pulsa Crear .uz para redirección de nuevo.");
    EXPECT_EQ(redirectOutcomeText(held, "milogo", "/srv/ut/System/milogo.u.uz", Retry::CommandLine),
              "Otra compilación está en marcha en la carpeta del juego /srv/ut/System.\nNo se ha "
              "tocado nada. Espera a que termine y vuelve a ejecutar tavrin-cli.");
    build::RedirectOutcome failed;
    failed.result = Result::IoFailed;
    EXPECT_EQ(redirectOutcomeText(failed, "milogo", "x"), "") << "the failure's own words say it";
}

} // namespace
