#pragma once

#include "tests/support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tavrin::testing {

// How the stand-in game tool gets into a game folder.
enum class ToolPlacement {
    None,
    // A link to the built tool. Links to files are a privilege on Windows, so
    // there it is a copy, which runs the same.
    Link,
    // A copy of its own, which nothing else shares.
    Copy,
};

// What a game folder holds besides its System folder.
struct GameContents {
    // As System/ucc.exe.
    ToolPlacement tool = ToolPlacement::None;
    // As System/UnrealTournament.ini.
    std::optional<std::string> configuration{};
    // Media/logo.pcx (64 x 64, 256 colours) and Media/saludo.wav (22050 Hz,
    // 8-bit mono PCM): a picture and a sound for step 2 to take.
    bool sampleMedia = false;
};

// The stock configuration of a game installation, lines ending in CR LF.
std::string stockConfiguration();

// This machine's native 64-bit tool, as the game folder holds it:
// "System64/ucc-bin-amd64" on a PC, "SystemARM64/ucc-bin-arm64" on ARM.
std::string nativeToolPath();

// The stand-in tool at `where`.
void placeTool(const std::filesystem::path& where, ToolPlacement how = ToolPlacement::Link);

// A game installation in a temporary folder of its own: ROOT\System, and
// whatever `contents` asks for. ROOT is a folder inside the temporary one, so
// that a test has room beside the game for files that are not the game's.
class GameFolder {
public:
    explicit GameFolder(const GameContents& contents = {});

    const std::filesystem::path& root() const { return root_; }
    std::string rootString() const { return root_.string(); }
    std::filesystem::path system() const { return root_ / "System"; }
    // The sample media.
    std::string picture() const { return (root_ / "Media" / "logo.pcx").string(); }
    std::string sound() const { return (root_ / "Media" / "saludo.wav").string(); }
    // A path outside the game folder.
    std::filesystem::path beside(const std::string& name) const { return temp_ / name; }

    void writeConfiguration(const std::string& text,
                            const std::string& fileName = "UnrealTournament.ini") const;

private:
    TempDir temp_;
    std::filesystem::path root_;
};

} // namespace tavrin::testing
