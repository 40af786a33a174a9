#pragma once

#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "package/Workspace.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

// Whole builds through the wizard's own build, for the tests that interrupt
// one and check that the next brings the user's configuration back.
namespace tavrin::testing {

// The game installation in BASE as the program finds it on this machine.
game::Installation installationIn(const std::string& base);

// The logo package `name` as "Compilar" finds it, prepared in the game folder
// `gameBase` from the committed sample media, its journal finished (the
// package is left as one prepared without a journal); returns BASE.
std::string prepareLogoPackage(const std::string& gameBase, const std::string& name);

// What the package step wrote into BASE\NAME, read back from the media copies
// found there: a test that prepared the package hands it to the build, as
// the window does.
package::WrittenFiles preparedMedia(const std::string& base, const std::string& name);

// "Compilar" on the package `name` in BASE with `tool`, standing in the
// System folder as after an earlier build; `whileLive` runs as the tool is
// started to compile, with the patched copy live. Returns the outcome.
build::BuildOutcome buildWith(build::Tool& tool, const std::string& base, const std::string& name,
                              const std::function<void()>& whileLive = {},
                              const std::function<void()>& keepAlive = {});

// The command line's whole sequence for the package `name` in BASE, through
// the job, from the committed sample media, with the game's tool: the package
// step with its journal, the texture made 128 pixels, the build and the
// clean-up a build that ended early leaves to it. Returns the build's outcome (a default one
// when the package step refused).
build::BuildOutcome runWholeSequence(const std::string& base, const std::string& name);

// The same with the game's tool; returns whether NAME.u was built.
bool buildOnce(const std::string& base, const std::string& name,
               const std::function<void()>& whileLive = {});

// The configuration files (*.ini) in `system`, by name.
std::set<std::string> configurationFiles(const std::filesystem::path& system);

} // namespace tavrin::testing
