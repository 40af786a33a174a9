#pragma once

#include "build/ConfigCheck.h"
#include "build/GameTool.h"
#include "package/Workspace.h"
#include "platform/IoFailure.h"

#include <optional>
#include <string>
#include <vector>

// The reasons the boxes give below their first line, in Spanish: what went
// wrong and, where there is something to do, what.
namespace tavrin {

// A configuration `live` (its name) the patch cannot work with.
std::string configurationText(const build::ConfigurationCheck& check, const std::string& live);

// A tool that could not be started.
std::string startFailureText(const build::StartFailure& failure);

// A picture or sound that could not be copied into the package.
std::string copyFailureText(const package::CopyFailure& failure);

// The tool ended without making the package `name`; its exit code when it
// ended by itself.
std::string noPackageText(const std::string& name, std::optional<int> exitCode);

// What the tool's log says went wrong: `lines` as the tool wrote them.
std::string toolErrorsText(const std::vector<std::string>& lines);

// The user's configuration could not be moved aside.
std::string renameFailureText(platform::ErrorKind kind);

} // namespace tavrin
