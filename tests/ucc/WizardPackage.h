#pragma once

#include "ToolProcess.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Media.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::testing {

// The game's stock packages in the order a fresh configuration lists them.
inline const std::vector<std::string> kStockPackages = {
    "Core",    "Engine",        "Editor",      "UWindow",  "Fire",  "IpDrv",
    "UWeb",    "UBrowser",      "UnrealShare", "UnrealI",  "UMenu", "IpServer",
    "Botpack", "UTServerAdmin", "UTMenu",      "UTBrowser"};

inline std::string joinLines(const std::vector<std::string>& lines, std::string_view end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += end;
    }
    return text;
}

// A package's sources as the wizard writes them, cut down to what the tool
// checks, line by line so that a test can spoil one line and know its number.
struct PackageSources {
    std::map<std::string, std::vector<std::string>> files;

    explicit PackageSources(const std::string& name, bool withSound = true) {
        files["splash.uc"] = {"class Splash expands Mutator config;       ",
                              "var config string CaptionLineOne;          ",
                              "var config string CaptionLineTwo;          ",
                              "var config string CaptionLineThree;        ",
                              "var config string CaptionLineFour;         ",
                              " function PreBeginPlay() {               ",
                              "  local SplashNotify s;                   ",
                              "  s = spawn(class'" + name + ".SplashNotify');   ",
                              "  s.CaptionLineOne = CaptionLineOne;      ",
                              "  s.CaptionLineTwo = CaptionLineTwo;        ",
                              "  s.CaptionLineThree = CaptionLineThree;    ",
                              "  s.CaptionLineFour = CaptionLineFour;      ",
                              "  }                                       ",
                              "defaultproperties                    ",
                              "{                                  ",
                              "}                                    "};
        files["SplashNotify.uc"] = {
            "class SplashNotify expands SpawnNotify;   ",
            "var string CaptionLineOne;                 ",
            " function PreBeginPlay() {                    ",
            "  log(\"pre begin play in SplashNotify: \"@CaptionLineOne);  ",
            "  bAlwaysRelevant = true;                    ",
            " }                                          ",
            " simulated event Actor SpawnNotification(actor Actor) {    ",
            "  local SplashHUDMutator tmpHUD;            ",
            "  if (Actor != None) {                    ",
            "   if (Actor.IsA('HUD')) {                ",
            "    tmpHUD = spawn(class'" + name + ".SplashHUDMutator', Actor);  ",
            "    if (tmpHUD != None) {               ",
            "     tmpHUD.Player = PlayerPawn(Actor.Owner);     ",
            "    if (HUD(Actor).HUDMutator == None) HUD(Actor).HUDMutator = tmpHUD;  ",
            "    else HUD(Actor).HUDMutator.AddMutator(tmpHUD);    ",
            "    }      ",
            "   }        ",
            "  }        ",
            " return Actor;   ",
            " }              ",
            "defaultproperties  ",
            "{                 ",
            "}                 "};
        std::vector<std::string> hud = {
            "class SplashHUDMutator expands Mutator;       ",
            " #exec TEXTURE IMPORT FILE=\"Textures\\logo.pcx\" NAME=\"KestalLogo\" MIPS=OFF "
            "FLAGS=2 ",
            " #exec AUDIO IMPORT FILE=\"Sounds\\audio.wav\" NAME=\"KestalVoice\"      ",
            " var PlayerPawn Player;          ",
            " var float DrawTime;               ",
            " simulated function PostRender(canvas Canvas) {      ",
            "  Super.PostRender(Canvas);                    ",
            "  // A comment may hold { and ( freely; /* so may */ a block ( comment",
            "  log(\"Splash { drawn ( at \"@DrawTime);  /* } ) */",
            "     Canvas.DrawTile(Texture'KestalLogo', 128, 128, 0, 0, 128, 128);  ",
            "   if (NextMutator != None) NextMutator.PostRender(Canvas);  ",
            " }                   ",
            " simulated function Timer() {              ",
            "      if (DrawTime >= 1.0) {               ",
            "        Player.ClientPlaySound(sound'KestalVoice', False);  ",
            "      }                            ",
            " }                      ",
            "defaultproperties      ",
            "{                     ",
            "}                     "};
        if (!withSound) {
            hud.erase(hud.begin() + 14);
            hud.erase(hud.begin() + 2);
        }
        files["SplashHUDMutator.uc"] = hud;
    }

    // Line `number` (from 1) of `file`.
    std::string& line(const std::string& file, std::size_t number) {
        return files.at(file).at(number - 1);
    }
};

// Where the wizard puts a package's files, relative to the game's root; a test
// may spell the names in another case.
struct PackageLayout {
    std::string folder = "milogo";
    std::string classes = "Classes";
    std::string texture = "Textures/logo.pcx";
    std::string sound = "Sounds/audio.wav";
    unsigned edge = 128;
    bool withSound = true;
};

// A configuration like the game's, with `extraPackages` after the stock list
// of EditPackages.
inline std::string editorConfiguration(const std::vector<std::string>& extraPackages,
                                       std::string_view lineEnd = "\r\n") {
    std::vector<std::string> lines = {"[Engine.GameEngine]",    "CacheSizeMegs=4",
                                      "ServerPackages=Botpack", "",
                                      "[Editor.EditorEngine]",  "CacheSizeMegs=6"};
    for (const std::string& package : kStockPackages)
        lines.push_back("EditPackages=" + package);
    for (const std::string& package : extraPackages)
        lines.push_back("EditPackages=" + package);
    lines.insert(lines.end(), {"", "[Editor.EditorEngine.Browsers]", "LastPackage=Botpack"});
    return joinLines(lines, lineEnd);
}

// The package folder with its sources and media, as the wizard leaves it
// before a build.
inline void writePackage(const GameFolder& game, const PackageSources& sources,
                         const PackageLayout& layout = {}) {
    const std::filesystem::path folder = game.root() / layout.folder;
    for (const auto& [file, lines] : sources.files)
        writeFile(folder / layout.classes / file, joinLines(lines, "\r\n"));
    const auto edge = static_cast<int>(layout.edge);
    writeFile(folder / layout.texture, pcxBytes(edge, edge));
    if (layout.withSound)
        writeFile(folder / layout.sound, wavBytes({.samples = 33075}));
}

struct ToolResult {
    int exitCode;
    std::string output;
    std::vector<std::string> lines;
};

// Where a run keeps the tool's output: beside the game, not in it.
inline std::filesystem::path toolOutputFile(const GameFolder& game) {
    return game.beside("ucc-output.txt");
}

// Runs the tool to its end in the System folder.
inline ToolResult runTool(const GameFolder& game, const std::vector<std::string>& arguments,
                          const ToolProcess::Environment& environment = {}) {
    ToolProcess tool(game.system(), arguments, environment, toolOutputFile(game));
    const int exitCode = tool.waitForExitCode();
    const std::string output = tool.output();
    return {exitCode, output, linesOf(output)};
}

inline ToolProcess startTool(const GameFolder& game, const std::vector<std::string>& arguments,
                             const ToolProcess::Environment& environment) {
    return ToolProcess(game.system(), arguments, environment, toolOutputFile(game));
}

} // namespace tavrin::testing
