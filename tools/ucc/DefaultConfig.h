#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavrin::ucc {

// The packages a fresh installation compiles, in the order the game lists them.
inline constexpr std::array<std::string_view, 16> kStockPackages = {
    "Core",    "Engine",        "Editor",      "UWindow",  "Fire",  "IpDrv",
    "UWeb",    "UBrowser",      "UnrealShare", "UnrealI",  "UMenu", "IpServer",
    "Botpack", "UTServerAdmin", "UTMenu",      "UTBrowser"};

// Names compared as the game compares them, without regard to case.
bool isStockPackage(std::string_view name);

// The line ends the game's files have where its tool was built: CR LF for the
// Windows builds, LF for the Linux ones.
enum class LineEnd { CrLf, Lf };

// The configuration of a fresh installation, each line ended by `end`: what
// the tool writes when the game folder has no Default.ini to copy.
std::string defaultConfiguration(LineEnd end = LineEnd::CrLf);

} // namespace tavrin::ucc
