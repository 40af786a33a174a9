// "ucc make": the packages of the configuration compiled from the sources and
// media the wizard prepares, with the game compiler's error format.

#include "WizardPackage.h"

#include <functional>
#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSuccess = "Success - 0 error(s), 0 warnings";
constexpr const char* kAborted = "Compile aborted due to errors.";

const std::string kMilogoWithSound =
    "Package milogo, written by the stand-in for ucc.exe; the game cannot load it.\r\n"
    "Class: Splash expands Mutator (splash.uc)\r\n"
    "Class: SplashHUDMutator expands Mutator (SplashHUDMutator.uc)\r\n"
    "Class: SplashNotify expands SpawnNotify (SplashNotify.uc)\r\n"
    "Texture: KestalLogo from Textures\\logo.pcx, 128x128\r\n"
    "Sound: KestalVoice from Sounds\\audio.wav, 1.50 s\r\n";

class UccMake : public ::testing::Test {
protected:
    void SetUp() override { game.writeConfiguration(editorConfiguration({"milogo"})); }

    void expectSuccess(const ToolResult& result) const {
        EXPECT_EQ(result.exitCode, 0) << result.output;
        ASSERT_FALSE(result.lines.empty());
        EXPECT_EQ(result.lines.back(), kSuccess) << result.output;
    }

    GameFolder game;
};

TEST_F(UccMake, CompilesTheWizardsPackageIntoNameU) {
    writePackage(game, PackageSources("milogo"));

    const auto result = runTool(game, {"make", "all"});

    expectSuccess(result);
    EXPECT_EQ(readFile(game.system() / "milogo.u"), kMilogoWithSound);
    // Stock packages without sources count as compiled; nothing else appears.
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"UCC.log", "UnrealTournament.ini", "milogo.u"}));
}

TEST_F(UccMake, CompilesAPackageWithoutSound) {
    writePackage(game, PackageSources("milogo", false), {.edge = 64, .withSound = false});

    expectSuccess(runTool(game, {"make", "all"}));

    EXPECT_EQ(readFile(game.system() / "milogo.u"),
              "Package milogo, written by the stand-in for ucc.exe; the game cannot load it.\r\n"
              "Class: Splash expands Mutator (splash.uc)\r\n"
              "Class: SplashHUDMutator expands Mutator (SplashHUDMutator.uc)\r\n"
              "Class: SplashNotify expands SpawnNotify (SplashNotify.uc)\r\n"
              "Texture: KestalLogo from Textures\\logo.pcx, 64x64\r\n");
}

TEST_F(UccMake, FindsFoldersAndFilesSpelledInAnotherCase) {
    game.writeConfiguration(editorConfiguration({"MiLogo"}));
    PackageSources sources("milogo");
    // The file names decide the class names only without regard to case.
    sources.files["SPLASH.UC"] = sources.files.at("splash.uc");
    sources.files.erase("splash.uc");
    writePackage(game, sources,
                 {.folder = "MILOGO",
                  .classes = "classes",
                  .texture = "TEXTURES/Logo.PCX",
                  .sound = "sounds/AUDIO.wav"});

    expectSuccess(runTool(game, {"make"}));

    ASSERT_TRUE(fs::exists(game.system() / "MiLogo.u"));
    EXPECT_NE(
        readFile(game.system() / "MiLogo.u").find("Class: Splash expands Mutator (SPLASH.UC)"),
        std::string::npos);
}

TEST_F(UccMake, SkipsAPackageWhoseNameUExists) {
    PackageSources broken("milogo");
    broken.line("splash.uc", 1) = "class Broken expands Mutator;";
    writePackage(game, broken);
    writeFile(game.system() / "MILOGO.U", "compiled before");

    expectSuccess(runTool(game, {"make"}));

    EXPECT_EQ(readFile(game.system() / "MILOGO.U"), "compiled before");
    EXPECT_EQ(entries(game.system()),
              (std::set<std::string>{"MILOGO.U", "UCC.log", "UnrealTournament.ini"}));
}

TEST_F(UccMake, ReadsTheConfigurationNamedByIni) {
    writePackage(game, PackageSources("milogo"));
    game.writeConfiguration(editorConfiguration({}), "UnrealTournament.ini");
    game.writeConfiguration(editorConfiguration({"milogo"}), "Other.ini");

    expectSuccess(runTool(game, {"make"}));
    EXPECT_FALSE(fs::exists(game.system() / "milogo.u")) << "compiled from the wrong configuration";

    expectSuccess(runTool(game, {"make", "ini=other.INI", "all"}));
    EXPECT_EQ(readFile(game.system() / "milogo.u"), kMilogoWithSound);
}

TEST_F(UccMake, WithoutAConfigurationFails) {
    fs::remove(game.system() / "UnrealTournament.ini");
    writePackage(game, PackageSources("milogo"));

    const auto result = runTool(game, {"make"});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.lines, std::vector<std::string>{
                                "Error: Can't find configuration file UnrealTournament.ini"});
    EXPECT_EQ(entries(game.system()), std::set<std::string>{"UCC.log"});
}

// The configuration as it can reach the tool, and whether milogo is built.
struct ConfigurationCase {
    const char* label;
    std::string configuration;
    bool compiles;
};

// The row's label, as the test listing shows it.
void PrintTo(const ConfigurationCase& row, std::ostream* out) {
    *out << row.label;
}

class UccMakeConfiguration : public ::testing::TestWithParam<ConfigurationCase> {};

TEST_P(UccMakeConfiguration, DecidesWhatIsCompiled) {
    GameFolder game;
    writePackage(game, PackageSources("milogo"));
    writeFile(game.system() / "UnrealTournament.ini", GetParam().configuration);

    const auto result = runTool(game, {"make", "all"});

    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.lines.back(), kSuccess);
    EXPECT_EQ(fs::exists(game.system() / "milogo.u"), GetParam().compiles);
}

std::string lfOnlyPatched() {
    // A configuration with LF line ends that lists no package of ours, its
    // last line ended with CR LF: the tool has nothing of ours to compile.
    return editorConfiguration({}, "\n") + "\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UccMakeConfiguration,
    ::testing::Values(
        ConfigurationCase{"CrLf", editorConfiguration({"milogo"}), true},
        ConfigurationCase{"LfOnly", editorConfiguration({"milogo"}, "\n"), true},
        ConfigurationCase{"LfOnlyAfterTheWizardsPatch", lfOnlyPatched(), false},
        ConfigurationCase{"NamesInOtherCaseAndBlanks",
                          "[editor.editorengine]\r\n  editpackages = milogo \r\n", true},
        ConfigurationCase{"PackageInAnotherSection",
                          "[Engine.GameEngine]\r\nEditPackages=milogo\r\n"
                          "[Editor.EditorEngine]\r\nEditPackages=Core\r\n",
                          false},
        ConfigurationCase{"PackageListedTwice", editorConfiguration({"milogo", "milogo"}), true}),
    [](const auto& row) { return std::string(row.param.label); });

// One fault put into the wizard's package, and the line the tool must print.
struct FaultCase {
    const char* label;
    std::function<void(PackageSources&, const GameFolder&)> spoil;
    std::string error;
};

// The row's label, as the test listing shows it.
void PrintTo(const FaultCase& row, std::ostream* out) {
    *out << row.label;
}

class UccMakeFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(UccMakeFault, PrintsTheErrorAndWritesNoPackage) {
    GameFolder game;
    game.writeConfiguration(editorConfiguration({"milogo"}));
    PackageSources sources("milogo");
    writePackage(game, sources);
    GetParam().spoil(sources, game);
    for (const auto& [file, lines] : sources.files)
        writeFile(game.root() / "milogo" / "Classes" / file, joinLines(lines, "\r\n"));

    const auto result = runTool(game, {"make", "all"});

    EXPECT_EQ(result.exitCode, 1);
    ASSERT_GE(result.lines.size(), 2U) << result.output;
    EXPECT_EQ(result.lines[result.lines.size() - 2], GetParam().error) << result.output;
    EXPECT_EQ(result.lines.back(), kAborted);
    EXPECT_EQ(entries(game.system()), (std::set<std::string>{"UCC.log", "UnrealTournament.ini"}));
}

void replaceMedia(const GameFolder& game, const std::string& file, const std::string& bytes) {
    writeFile(game.root() / "milogo" / file, bytes);
}

const std::string kHud = "..\\milogo\\Classes\\SplashHUDMutator.uc";

INSTANTIATE_TEST_SUITE_P(
    Cases, UccMakeFault,
    ::testing::Values(
        FaultCase{"ClassNameNotTheFileName",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("splash.uc", 1) = "class Splashy expands Mutator config;";
                  },
                  "..\\milogo\\Classes\\splash.uc(1) : Error, Class name 'Splashy' does not "
                  "match the file name 'splash.uc'"},
        FaultCase{"NoParentClass",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("SplashNotify.uc", 1) = "class SplashNotify;";
                  },
                  "..\\milogo\\Classes\\SplashNotify.uc(1) : Error, Missing 'expands' or "
                  "'extends' after class name 'SplashNotify'"},
        FaultCase{"NoClassDeclaration",
                  [](PackageSources& s, const GameFolder&) { s.line("splash.uc", 1) = ""; },
                  "..\\milogo\\Classes\\splash.uc(2) : Error, Script must begin with a class "
                  "declaration"},
        FaultCase{"TextureMissing",
                  [](PackageSources&, const GameFolder& g) {
                      fs::remove(g.root() / "milogo" / "Textures" / "logo.pcx");
                  },
                  kHud + "(2) : Error, Can't find file 'Textures\\logo.pcx' for import"},
        FaultCase{"TextureNotAPcx",
                  [](PackageSources&, const GameFolder& g) {
                      replaceMedia(g, "Textures/logo.pcx", "GIF89a" + std::string(300, '\0'));
                  },
                  kHud + "(2) : Error, 'Textures\\logo.pcx' is not a PCX file"},
        FaultCase{"TextureShorterThanAHeader",
                  [](PackageSources&, const GameFolder& g) {
                      replaceMedia(g, "Textures/logo.pcx", pcxBytes(128, 128).substr(0, 100));
                  },
                  kHud + "(2) : Error, 'Textures\\logo.pcx' is not a PCX file"},
        FaultCase{
            "TextureEmpty",
            [](PackageSources&, const GameFolder& g) { replaceMedia(g, "Textures/logo.pcx", ""); },
            kHud + "(2) : Error, 'Textures\\logo.pcx' is not a PCX file"},
        FaultCase{"Texture24Bit",
                  [](PackageSources&, const GameFolder& g) {
                      replaceMedia(g, "Textures/logo.pcx", pcxBytes(128, 128, 8, 3));
                  },
                  kHud + "(2) : Error, 'Textures\\logo.pcx' must be a 256-colour PCX (8 bits in "
                         "1 plane), not 8 bits in 3 planes"},
        FaultCase{"TextureNotAPowerOfTwo",
                  [](PackageSources&, const GameFolder& g) {
                      replaceMedia(g, "Textures/logo.pcx", pcxBytes(100, 100));
                  },
                  kHud + "(2) : Error, 'Textures\\logo.pcx' is 100x100; texture sides must be "
                         "powers of two"},
        FaultCase{"SoundMissing",
                  [](PackageSources&, const GameFolder& g) {
                      fs::remove(g.root() / "milogo" / "Sounds" / "audio.wav");
                  },
                  kHud + "(3) : Error, Can't find file 'Sounds\\audio.wav' for import"},
        FaultCase{"SoundNotRiff",
                  [](PackageSources&, const GameFolder& g) {
                      replaceMedia(g, "Sounds/audio.wav", "ID3" + std::string(100, '\0'));
                  },
                  kHud + "(3) : Error, 'Sounds\\audio.wav' is not a RIFF/WAVE file"},
        FaultCase{
            "SoundEmpty",
            [](PackageSources&, const GameFolder& g) { replaceMedia(g, "Sounds/audio.wav", ""); },
            kHud + "(3) : Error, 'Sounds\\audio.wav' is not a RIFF/WAVE file"},
        FaultCase{"SoundRiffButNotWave",
                  [](PackageSources&, const GameFolder& g) {
                      std::string bytes = wavBytes({.samples = 100});
                      bytes.replace(8, 4, "AVI ");
                      replaceMedia(g, "Sounds/audio.wav", bytes);
                  },
                  kHud + "(3) : Error, 'Sounds\\audio.wav' is not a RIFF/WAVE file"},
        FaultCase{"ImportWithoutFile",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("SplashHUDMutator.uc", 3) = " #exec AUDIO IMPORT NAME=\"KestalVoice\"";
                  },
                  kHud + "(3) : Error, Missing FILE= in #exec AUDIO IMPORT"},
        FaultCase{"UnknownTexture",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("SplashHUDMutator.uc", 10) =
                          "     Canvas.DrawTile(Texture'OtherLogo', 64, 64, 0, 0, 64, 64);";
                  },
                  kHud + "(10) : Error, Unknown texture 'OtherLogo': no #exec TEXTURE IMPORT of "
                         "package milogo names it"},
        FaultCase{"UnknownSound",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("SplashHUDMutator.uc", 15) =
                          "        Player.ClientPlaySound(sound'milogo.Other', False);";
                  },
                  kHud + "(15) : Error, Unknown sound 'milogo.Other': no #exec AUDIO IMPORT of "
                         "package milogo names it"},
        FaultCase{"ClassOfAnotherPackage",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("splash.uc", 8) = "  s = spawn(class'OTHER.SplashNotify');";
                  },
                  "..\\milogo\\Classes\\splash.uc(8) : Error, Unknown class "
                  "'OTHER.SplashNotify': not a class of package milogo"},
        FaultCase{"ClassNotInThePackage",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("SplashNotify.uc", 11) =
                          "    tmpHUD = spawn(class'milogo.SplashHUD', Actor);";
                  },
                  "..\\milogo\\Classes\\SplashNotify.uc(11) : Error, Unknown class "
                  "'milogo.SplashHUD': not a class of package milogo"},
        FaultCase{
            "BraceNeverClosed",
            [](PackageSources& s, const GameFolder&) { s.line("SplashHUDMutator.uc", 12) = ""; },
            kHud + "(6) : Error, '{' is never closed"},
        FaultCase{"BraceClosedTwice",
                  [](PackageSources& s, const GameFolder&) { s.line("splash.uc", 13) = "  }}"; },
                  "..\\milogo\\Classes\\splash.uc(13) : Error, Unexpected '}' with no "
                  "matching '{'"},
        FaultCase{"ParenthesisLeftOpen",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("SplashHUDMutator.uc", 11) =
                          "   if (NextMutator != None NextMutator.PostRender(Canvas);";
                  },
                  kHud + "(12) : Error, Unexpected '}' before the '(' of line 11 is closed"},
        FaultCase{"StringLeftOpen",
                  [](PackageSources& s, const GameFolder&) {
                      s.line("SplashHUDMutator.uc", 9) = "  log(\"Splash { drawn ( at @DrawTime);";
                  },
                  kHud + "(9) : Error, Unterminated string"},
        FaultCase{"NoSourceFolder",
                  [](PackageSources& s, const GameFolder& g) {
                      fs::remove_all(g.root() / "milogo");
                      s.files.clear();
                  },
                  "Error: Can't find files matching ..\\milogo\\Classes\\*.uc"},
        FaultCase{"NoSourcesInTheFolder",
                  [](PackageSources& s, const GameFolder& g) {
                      fs::remove_all(g.root() / "milogo" / "Classes");
                      s.files = {{"notes.txt", {"class Splash expands Mutator;"}}};
                  },
                  "Error: Can't find files matching ..\\milogo\\Classes\\*.uc"}),
    [](const auto& row) { return std::string(row.param.label); });

} // namespace
} // namespace tavrin::testing
