// The run without arguments, which the wizard makes when the game has no
// configuration yet.

#include "WizardPackage.h"

#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

// The EditPackages values of [Editor.EditorEngine], in order.
std::vector<std::string> editPackages(const std::string& configuration) {
    std::vector<std::string> packages;
    bool inEditor = false;
    for (const std::string& line : linesOf(configuration)) {
        if (line.starts_with('['))
            inEditor = line == "[Editor.EditorEngine]";
        else if (inEditor && line.starts_with("EditPackages="))
            packages.push_back(line.substr(13));
    }
    return packages;
}

// Every line ends in CR LF, the last one included, and no CR or LF stands alone.
bool onlyCrLfLineEnds(const std::string& text) {
    if (!text.ends_with("\r\n"))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return true;
}

// As the game's Windows builds do; the Linux ones write LF (NativeStandIn).
TEST(UccSetupRun, WithoutDefaultIniWritesTheBuiltInConfigurationWithCrLf) {
    GameFolder game;
    const auto result = runTool(game, {});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_NE(result.output.find("ucc.exe"), std::string::npos) << "no banner: " << result.output;

    ASSERT_EQ(entries(game.system()), (std::set<std::string>{"UCC.log", "UnrealTournament.ini"}));
    const std::string written = readFile(game.system() / "UnrealTournament.ini");
    EXPECT_TRUE(onlyCrLfLineEnds(written));
    EXPECT_EQ(editPackages(written), kStockPackages);
    EXPECT_NE(written.find("\r\n[Engine.GameEngine]\r\n"), std::string::npos);
    // The wizard anchors its package line on this exact line.
    EXPECT_NE(written.find("\r\nEditPackages=UTBrowser\r\n"), std::string::npos);
}

TEST(UccSetupRun, CopiesDefaultIniByteForByte) {
    GameFolder game;
    // Odd line ends and a Ctrl-Z on purpose: a copy, not a rewrite.
    const std::string shipped =
        "[Editor.EditorEngine]\r\nEditPackages=Core\nEditPackages=Mine\r\x1A";
    writeFile(game.system() / "default.INI", shipped);

    ASSERT_EQ(runTool(game, {}).exitCode, 0);
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), shipped);
}

struct KeptConfigurationCase {
    const char* label;
    const char* existingName; // empty: no configuration before the run
    bool defaultIni;
    bool noConfig;
};

// The row's label, as the test listing shows it.
void PrintTo(const KeptConfigurationCase& row, std::ostream* out) {
    *out << row.label;
}

class UccSetupRunKeeps : public ::testing::TestWithParam<KeptConfigurationCase> {};

// Whatever is there before the run is all there is afterwards, byte for byte.
TEST_P(UccSetupRunKeeps, TheFolderAsItWas) {
    const auto& param = GetParam();
    GameFolder game;
    if (*param.existingName != '\0')
        writeFile(game.system() / param.existingName, "[Engine.GameEngine]\r\nUser=1\r\n");
    if (param.defaultIni)
        writeFile(game.system() / "Default.ini", "[Editor.EditorEngine]\r\n");
    auto before = entries(game.system());
    ToolProcess::Environment environment;
    if (param.noConfig)
        environment.emplace_back("UCC_STANDIN_NO_CONFIG", "1");

    ASSERT_EQ(runTool(game, {}, environment).exitCode, 0);

    // Only the tool's log of the run is new, as it is for the game's tool.
    before.insert("UCC.log");
    EXPECT_EQ(entries(game.system()), before);
    if (*param.existingName != '\0') {
        EXPECT_EQ(readFile(game.system() / param.existingName),
                  "[Engine.GameEngine]\r\nUser=1\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UccSetupRunKeeps,
    ::testing::Values(
        KeptConfigurationCase{"ExistingConfiguration", "UnrealTournament.ini", true, false},
        KeptConfigurationCase{"ExistingInOtherCase", "unrealtournament.ini", true, false},
        KeptConfigurationCase{"NoConfigModeWithDefaultIni", "", true, true},
        KeptConfigurationCase{"NoConfigModeWithoutDefaultIni", "", false, true}),
    [](const auto& row) { return std::string(row.param.label); });

} // namespace
} // namespace tavrin::testing
