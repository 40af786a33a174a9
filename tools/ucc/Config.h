#pragma once

#include <string>
#include <string_view>
#include <vector>

// The game configuration as the tool reads it: which packages the editor
// section asks to compile, and the configuration a bare installation starts
// with.
namespace tavrin::ucc {

// The configuration's name in the working directory, unless `ini=` names
// another.
inline constexpr std::string_view kConfigName = "UnrealTournament.ini";
// The configuration a fresh installation is seeded from, when it has one.
inline constexpr std::string_view kDefaultConfigName = "Default.ini";

// The lines of a configuration text, split at CR LF or at a lone LF.
std::vector<std::string_view> configLines(std::string_view text);

// The values of the EditPackages= lines of [Editor.EditorEngine], in order.
// Section and key names are matched without regard to case, as the game does.
std::vector<std::string> editPackages(std::string_view configText);

// The packages that ship compiled with the game, in the configuration's order.
const std::vector<std::string_view>& stockPackages();
bool isStockPackage(std::string_view name);

// The configuration written when the folder has none and no Default.ini
// either: CR LF line ends, the editor section with the stock packages and the
// game engine section.
std::string builtInDefaultConfig();

} // namespace tavrin::ucc
