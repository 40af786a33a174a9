#pragma once

#include "build/ConfigCheck.h"
#include "build/GameTool.h"
#include "package/Workspace.h"
#include "platform/IoFailure.h"
#include "wording/Retry.h"

#include <optional>
#include <string>
#include <vector>

// The reasons the boxes give below their first line, in Spanish: what went
// wrong and, where there is something to do, what.
namespace tavrin {

// A configuration `live` (its name with its folder, "System64/UnrealTournament.ini")
// the patch cannot work with; `retry` what the user does once it is mended.
std::string configurationText(const build::ConfigurationCheck& check, const std::string& live,
                              Retry retry = Retry::CompileButton);

// A tool that could not be started.
std::string startFailureText(const build::StartFailure& failure,
                             Retry retry = Retry::CompileButton);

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
