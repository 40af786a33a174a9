#pragma once

#include "build/Recovery.h"

#include <string>

namespace tavrin {

// What the user is told about the configuration's files in the tool's folder
// `folder` (BASE\System, or a native tool's own; a path as the user sees it): what a recovery did,
// or why it changed nothing. Empty when there is nothing worth telling.
std::string recoveryText(const build::Recovery& recovery, const std::string& folder);

// Another build holds the game folder whose tool works in `folder`.
std::string busyText(const std::string& folder);

} // namespace tavrin
