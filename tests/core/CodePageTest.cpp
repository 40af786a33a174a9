// A package named with letters beyond ASCII, as a Spanish speaker may well
// name it: its folders carry the name as typed, while the sources and the
// patched configuration name it in the system's 8-bit code page, the one the
// game's tool reads them in; the stand-in tool reads them so and compiles it.

#include "build/GameTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/WholeBuild.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace tavrin::testing;

const std::string kName = "\xC3\xB1"
                          "and\xC3\xBA"; // "ñandú" in UTF-8

TEST(PackageNameBeyondAscii, IsWrittenInTheSystemsCodePageAndBuilds) {
#ifdef _WIN32
    if (::GetACP() != 1252)
        GTEST_SKIP() << "the expected bytes are those of code page 1252";
    const std::string inCodePage = "\xF1"
                                   "and\xFA";
#else
    const std::string inCodePage = kName;
#endif
    GameFolder game({ToolPlacement::Copy, stockConfiguration()});
    const std::string base = prepareLogoPackage(game.rootString(), kName);
    const fs::path folder = game.root() / fs::path(std::u8string(kName.begin(), kName.end()));
    ASSERT_TRUE(fs::is_directory(folder / "Classes"));

    std::string live;
    std::string source;
    tavrin::build::GameTool tool(base);
    const auto outcome = buildWith(tool, base, kName, [&] {
        live = readFile(game.system() / "UnrealTournament.ini");
        source = readFile(folder / "Classes" / "splash.uc");
    });

    EXPECT_NE(live.find("\r\nEditPackages=UTBrowser\r\nEditPackages=" + inCodePage + "\r\n"),
              std::string::npos);
    EXPECT_NE(source.find("spawn(class'" + inCodePage + ".SplashNotify')"), std::string::npos);
    EXPECT_EQ(outcome.result, tavrin::build::BuildOutcome::Result::Built);
    const std::string package = kName + ".u";
    EXPECT_TRUE(fs::is_regular_file(game.system() /
                                    fs::path(std::u8string(package.begin(), package.end()))));
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), stockConfiguration());
}

} // namespace
