#pragma once

#include <string>
#include <string_view>

// Every fixed name the wizard relies on in a game installation and in the
// logo package's folder, and the full paths built from the game folder. Paths
// are written the game's way, with backslashes; the platform layer matches
// them without regard to case.
namespace tavrin::game {

// The game configuration as the wizard tests for it, the game's own spelling
// (used when a file has to be named and none exists yet), the patched copy,
// and the user's file while it waits aside.
inline constexpr std::string_view kConfiguration = "unrealtournament.ini";
inline constexpr std::string_view kConfigurationSpelling = "UnrealTournament.ini";
inline constexpr std::string_view kPatchedCopy = "utaux.ini";
inline constexpr std::string_view kSetAside = "utaux2.ini";
// The configuration every game folder ships, which the tool copies when there
// is none.
inline constexpr std::string_view kDefaultConfiguration = "Default.ini";
// The build's journal: it says, from before the first rename until the user's
// file is back, what the build has moved, and its lock lets one build at a
// time work in the folder.
inline constexpr std::string_view kJournal = "tavrin.journal";
// The log the game's tool writes in the folder it runs from (the Windows tool
// spells it so; the Linux builds write ucc.log, which is the same name to the
// platform layer).
inline constexpr std::string_view kToolLog = "UCC.log";

// The package folder's tree and the fixed names of the media copies, which the
// generated sources name relative to the package folder.
inline constexpr std::string_view kClasses = "Classes";
inline constexpr std::string_view kSounds = "Sounds";
inline constexpr std::string_view kTextures = "Textures";
inline constexpr std::string_view kLogo = "logo.pcx";
inline constexpr std::string_view kAudio = "audio.wav";

// The logo package NAME's source folder, BASE\NAME.
class PackagePaths {
public:
    PackagePaths(std::string_view base, std::string_view name);

    const std::string& base() const { return base_; }
    const std::string& name() const { return name_; }
    const std::string& folder() const { return folder_; }
    std::string classes() const;  // BASE\NAME\Classes
    std::string sounds() const;   // BASE\NAME\Sounds
    std::string textures() const; // BASE\NAME\Textures

private:
    std::string base_;
    std::string name_;
    std::string folder_;
};

// The game installation whose root folder (BASE) holds the System folder.
class GamePaths {
public:
    explicit GamePaths(std::string base);

    const std::string& base() const { return base_; }
    std::string system() const;                               // BASE\System
    std::string compiledPackage(std::string_view name) const; // BASE\System\NAME.u
    PackagePaths package(std::string_view name) const;        // BASE\NAME

private:
    std::string base_;
};

// The compiled package's file name, NAME.u.
std::string compiledName(std::string_view name);

} // namespace tavrin::game
