// Whole builds with the stand-in tool as the game's native 64-bit Linux build
// on configurations whose lines end as real ones do: LF as the game's Linux
// builds write them, CR LF as its Windows builds do, and the odd shapes editors
// and scripts leave. The patched copy keeps every line's own end, the package
// line ends as its anchor does, and the user's file comes back byte for byte.
// Then the same with real servers' published configurations, read in place.

#ifndef _WIN32

#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/PublishedConfigurations.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace tavrin;
namespace support = tavrin::testing;
using support::readFile;
using support::TempDir;
using support::withLineEnds;
using support::writeFile;

// A whole build of "milogo" in a game folder whose tool reads `users`.
struct Built {
    build::BuildOutcome::Result result;
    std::string live;  // the configuration while the tool compiled
    std::string after; // the configuration after the build
    bool package = false;
};

class LineEndsBuild : public ::testing::Test {
protected:
    LineEndsBuild() : home_("HOME") { support::setVariable("HOME", homeFolder_.str().c_str()); }

    Built build(const std::string& users) {
        TempDir game;
        const fs::path tool = game / tavrin::testing::nativeToolPath();
        fs::create_directories(game / "System");
        fs::create_directories(tool.parent_path());
        support::placeTool(tool);
        const fs::path configuration = tool.parent_path() / "UnrealTournament.ini";
        writeFile(configuration, users);
        const std::string base = support::prepareLogoPackage(game.str(), "milogo");
        build::GameTool gameTool(support::installationIn(base).layout());
        Built built;
        const build::BuildOutcome outcome = support::buildWith(
            gameTool, base, "milogo", [&] { built.live = readFile(configuration); });
        EXPECT_TRUE(gameTool.waitForEnd(60s));
        built.result = outcome.result;
        built.after = readFile(configuration);
        built.package = fs::exists(game / "System/milogo.u");
        return built;
    }

    support::VariableGuard home_;
    TempDir homeFolder_;
};

struct Shape {
    const char* name;
    std::string users;
    // What the patched copy holds around the anchor.
    std::string anchorWithPackage;
};

void PrintTo(const Shape& row, std::ostream* out) {
    *out << row.name;
}

class LineEndShapes : public LineEndsBuild, public ::testing::WithParamInterface<Shape> {};

TEST_P(LineEndShapes, BuildsAndGivesTheFileBackByteForByte) {
    const Built built = build(GetParam().users);
    EXPECT_EQ(built.result, build::BuildOutcome::Result::Built);
    EXPECT_TRUE(built.package);
    EXPECT_NE(built.live.find(GetParam().anchorWithPackage), std::string::npos) << built.live;
    // Nothing but the package lines was added to what the tool read.
    std::string live = built.live;
    const std::string packageLine = "EditPackages=milogo";
    for (std::size_t at = live.find(packageLine); at != std::string::npos;
         at = live.find(packageLine, at)) {
        std::size_t length = packageLine.size();
        if (at + length < live.size() && live[at + length] == '\r')
            ++length;
        if (at + length < live.size() && live[at + length] == '\n')
            ++length;
        live.erase(at, length);
    }
    const std::string read = GetParam().users.substr(0, GetParam().users.find('\x1a'));
    // An anchor that ended the file got the file's line end before the package line.
    EXPECT_EQ(live, read.ends_with("UTBrowser") ? read + "\n" : read);
    EXPECT_EQ(built.after, GetParam().users);
}

const std::string kStock = support::stockConfiguration();

INSTANTIATE_TEST_SUITE_P(
    Shapes, LineEndShapes,
    ::testing::Values(
        Shape{"LineFeeds", withLineEnds(kStock, "\n"),
              "\nEditPackages=UTBrowser\nEditPackages=milogo\nCacheSizeMegs=32\n"},
        Shape{"CrLf", kStock,
              "\r\nEditPackages=UTBrowser\r\nEditPackages=milogo\r\nCacheSizeMegs=32\r\n"},
        Shape{"CarriageReturns", withLineEnds(kStock, "\r"),
              "\rEditPackages=UTBrowser\rEditPackages=milogo\rCacheSizeMegs=32\r"},
        // What a script that appends with LF leaves in a CR LF file.
        Shape{"Mixed", kStock + "[Added]\nBy=tee\n" + "EditPackages=UTBrowser\nX=1\r\n",
              "\nEditPackages=UTBrowser\nEditPackages=milogo\nX=1\r\n"},
        Shape{"NoEndAtTheEnd", withLineEnds(kStock, "\n") + "Final=sin fin",
              "\nEditPackages=UTBrowser\nEditPackages=milogo\nCacheSizeMegs=32\n"},
        Shape{"AnchorLastWithoutEnd",
              withLineEnds(kStock.substr(0, kStock.rfind("EditPackages=UTBrowser")), "\n") +
                  "EditPackages=UTBrowser",
              "\nEditPackages=UTBrowser\nEditPackages=milogo"},
        // The game stops reading at a byte 26; so does the patch, and the
        // bytes after it come back with the user's file all the same.
        Shape{"EndOfText", withLineEnds(kStock, "\n") + "\x1a" + "basura\r\n",
              "\nEditPackages=UTBrowser\nEditPackages=milogo\nCacheSizeMegs=32\n"}),
    [](const auto& row) { return std::string(row.param.name); });

bool hasAnchor(const std::string& text) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        if (withLineEnds(text, end).find(end + "EditPackages=UTBrowser" + end) != std::string::npos)
            return true;
    }
    return false;
}

// Real servers' configurations, published by their owners and by game-server
// managers, as stored and with CR LF line ends.
class PublishedConfigurationBuild
    : public LineEndsBuild,
      public ::testing::WithParamInterface<support::PublishedConfiguration> {};

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PublishedConfigurationBuild);

TEST_P(PublishedConfigurationBuild, BuildsAndComesBackByteForByte) {
    const std::string stored = readFile(fs::path(TAVRIN_SERVER_CONFIGS) / GetParam().file);
    ASSERT_FALSE(stored.empty());
    const std::string users = GetParam().crlf ? withLineEnds(stored, "\r\n") : stored;
    const Built built = build(users);
    EXPECT_EQ(built.after, users);
    if (!hasAnchor(users)) {
        // A fragment without the compiler's list: nothing to patch, and
        // nothing touched.
        EXPECT_EQ(built.result, build::BuildOutcome::Result::BadConfiguration);
        return;
    }
    EXPECT_EQ(built.result, build::BuildOutcome::Result::Built);
    EXPECT_TRUE(built.package);
    const std::string end =
        GetParam().crlf || stored.find('\r') != std::string::npos ? "\r\n" : "\n";
    EXPECT_NE(built.live.find(end + "EditPackages=UTBrowser" + end + "EditPackages=milogo" + end),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedConfigurationBuild,
                         ::testing::ValuesIn(support::publishedConfigurations()),
                         support::publishedConfigurationName);

TEST(PublishedConfigurationBuildFolder, IsThereOrTheTestsSaySo) {
    if (!fs::is_directory(TAVRIN_SERVER_CONFIGS))
        GTEST_SKIP() << "no published server configurations in " << TAVRIN_SERVER_CONFIGS
                     << ": their build tests do not run";
    EXPECT_FALSE(support::publishedConfigurations().empty());
}

} // namespace

#endif
