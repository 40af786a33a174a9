#pragma once

#include "build/ServerLines.h"
#include "package/Workspace.h"
#include "wording/Retry.h"

#include <optional>
#include <string>
#include <vector>

// The words of the server's configuration edit and of a package name that is
// taken, for the wizard's step 4 and the command line alike.
namespace tavrin {

// The message of a name whose NAME.u exists already: the step's own message
// first, then why a new version needs a new name and, when there is one, the
// first free name to use.
std::string nameTakenText(const std::string& freeName);

// Why the package could not be prepared (prepareProblemText()), told as a
// taken name with its free successor when `newVersion` has one
// (package::newVersionName()).
std::string prepareProblemText(const package::PrepareOutcome& outcome,
                               const std::optional<std::string>& newVersion);

// The step-4 button that adds the two lines.
std::string addServerLinesCaption();

// Asked before the lines go into `file`; with several configurations, asked
// for each in turn until one is chosen.
std::string addServerLinesQuestion(const std::string& file);

// Asked when the server's configuration loads other logos already.
std::string replaceLogosQuestion(const std::vector<std::string>& others, const std::string& name);

// No configuration a server reads was found in the game folder.
std::string noServerConfigurationText();

// What the edit did, or why it did nothing; `name` the package, `retry` what
// the user does to try again (the wizard's "Añadir líneas", or the command
// line run again). Empty for an I/O failure, which the default error box
// tells.
std::string serverLinesText(const build::ServerLinesOutcome& outcome, const std::string& name,
                            Retry retry = Retry::AddLinesButton);

// Command line: several configurations and none chosen.
std::string chooseServerConfigurationText(const std::vector<std::string>& files);

// Command line: the lines were added beside other logos' that stay.
std::string otherLogosKeptText(const std::vector<std::string>& others);

} // namespace tavrin
