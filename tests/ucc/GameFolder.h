#pragma once

#include "../core/TempDir.h"
#include "ToolProcess.h"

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

inline std::vector<std::string> linesOf(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline void put16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// A PCX file of one colour: header, run-length encoded rows, 256-colour palette.
inline std::string pcxBytes(unsigned width, unsigned height, int bits = 8, int planes = 1) {
    std::string bytes(128, '\0');
    bytes[0] = 10;
    bytes[1] = 5;
    bytes[2] = 1;
    bytes[3] = static_cast<char>(bits);
    put16(bytes, 8, width - 1);
    put16(bytes, 10, height - 1);
    bytes[65] = static_cast<char>(planes);
    put16(bytes, 66, width);
    for (unsigned row = 0; row < height * static_cast<unsigned>(planes); ++row) {
        for (unsigned left = width; left > 0;) {
            const unsigned run = left < 63 ? left : 63;
            bytes += static_cast<char>(0xC0 | run);
            bytes += '\x07';
            left -= run;
        }
    }
    bytes += '\x0C';
    bytes += std::string(768, '\x40');
    return bytes;
}

// A mono 8-bit 22050 Hz PCM WAV of silence.
inline std::string wavBytes(std::uint32_t samples) {
    std::string bytes(44, '\0');
    bytes.replace(0, 4, "RIFF");
    put32(bytes, 4, 36 + samples);
    bytes.replace(8, 8, "WAVEfmt ");
    put32(bytes, 16, 16);
    put16(bytes, 20, 1);
    put16(bytes, 22, 1);
    put32(bytes, 24, 22050);
    put32(bytes, 28, 22050);
    put16(bytes, 32, 1);
    put16(bytes, 34, 8);
    bytes.replace(36, 4, "data");
    put32(bytes, 40, samples);
    return bytes + std::string(samples, '\x80');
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

// A game installation in a temporary folder: BASE\System is the tool's
// working directory, packages go beside it.
class GameFolder {
public:
    std::filesystem::path base() const { return temp_.path(); }
    std::filesystem::path system() const { return temp_ / "System"; }

    GameFolder() { std::filesystem::create_directories(system()); }

    // A configuration like the game's, with `extraPackages` after the stock
    // list of EditPackages.
    static std::string configuration(const std::vector<std::string>& extraPackages,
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

    void writeConfiguration(const std::vector<std::string>& extraPackages,
                            const std::string& fileName = "UnrealTournament.ini") const {
        writeFile(system() / fileName, configuration(extraPackages));
    }

    // The package folder with its sources and media, as the wizard leaves it
    // before a build.
    void writePackage(const PackageSources& sources, const PackageLayout& layout = {}) const {
        for (const auto& [file, lines] : sources.files)
            writeFile(base() / layout.folder / layout.classes / file, joinLines(lines, "\r\n"));
        writeFile(base() / layout.folder / layout.texture, pcxBytes(layout.edge, layout.edge));
        if (layout.withSound)
            writeFile(base() / layout.folder / layout.sound, wavBytes(33075));
    }

    struct Result {
        int exitCode;
        std::string output;
        std::vector<std::string> lines;
    };

    // Runs the tool to its end in the System folder.
    Result run(const std::vector<std::string>& arguments,
               const ToolProcess::Environment& environment = {}) const {
        ToolProcess tool(system(), arguments, environment, outputFile());
        const int exitCode = tool.waitForExitCode();
        const std::string output = tool.output();
        return {exitCode, output, linesOf(output)};
    }

    ToolProcess start(const std::vector<std::string>& arguments,
                      const ToolProcess::Environment& environment) const {
        return ToolProcess(system(), arguments, environment, outputFile());
    }

    // The names in the System folder, sorted.
    std::vector<std::string> systemFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(system()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path outputFile() const { return temp_ / "ucc-output.txt"; }

    TempDir temp_;
};

} // namespace tavrin::testing
