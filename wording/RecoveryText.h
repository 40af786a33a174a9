#pragma once

#include "build/Recovery.h"
#include "wording/Retry.h"

#include <string>

namespace tavrin {

// What the user is told about the configuration's files in the tool's folder
// `folder` (BASE\System, or a native tool's own; a path as the user sees it): what a recovery did,
// or why it changed nothing. Empty when there is nothing worth telling.
// `retry`: what the user does once the files are mended.
std::string recoveryText(const build::Recovery& recovery, const std::string& folder,
                         Retry retry = Retry::CompileButton);

// Another build holds the game folder whose tool works in `folder`.
std::string busyText(const std::string& folder, Retry retry = Retry::CompileButton);

} // namespace tavrin
