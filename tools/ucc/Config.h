#pragma once

#include "tools/ucc/DefaultConfig.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrin::ucc {

// The values of every `key`= line in every [`section`] of a configuration text,
// in file order, blanks around them removed. Section and key names are
// compared without regard to case, as the game reads its configuration.
std::vector<std::string> readValues(std::string_view configuration, std::string_view section,
                                    std::string_view key);

// What the tool runs with when no configuration is named on its command line.
inline constexpr std::string_view kConfigurationName = "UnrealTournament.ini";

// Creates the missing configuration `configurationName` in the working
// directory as a copy of the Default.ini there, or, without one, as the
// built-in default with `end` line ends, the way a first run of the game sets
// itself up.
void createConfiguration(const std::string& configurationName, LineEnd end);

} // namespace tavrin::ucc
