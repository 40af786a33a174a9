#pragma once

#include <string>
#include <string_view>

// The game configuration's format as the build relies on it, for the check
// before a build, the patch and the recovery after a crash alike, read as the
// game reads it: a line ends at CR LF, CR or LF (the game's Windows builds
// write CR LF, its Linux builds LF), a byte 26 ends the text, and a package is
// added to the compiler's list with one more "EditPackages=NAME" line right
// after the anchor line.
namespace tavrin::build {

// The line a package line is added after, exactly, without its line end.
inline constexpr std::string_view kAnchorLine = "EditPackages=UTBrowser";
// The key of the compiler's list's lines, and what those lines start with.
inline constexpr std::string_view kEditPackagesKey = "EditPackages";
inline constexpr std::string_view kEditPackages = "EditPackages=";
// Where the game stops reading the text.
inline constexpr char kEndOfText = 26;

// The line that adds `package` to the compiler's list, without its line end.
inline std::string packageLine(std::string_view package) {
    return std::string(kEditPackages) + std::string(package);
}

} // namespace tavrin::build
