#pragma once

#include "game/GameLayout.h"
#include "package/Workspace.h"
#include "platform/IoFailure.h"

#include <string>
#include <vector>

// The main window's own words, beside its step screens' (StepTexts.h) and
// its buttons' (Captions.h).
namespace tavrin {

// The window's title.
std::string wizardTitle();

// The name the logo field offers at start.
std::string defaultPackageName();

// Step 1's last line when the game's tool is where the program was started.
std::string toolFoundText();

// Why the package could not be prepared from step 2's fields; empty when it
// was.
std::string prepareProblemText(const package::PrepareOutcome& outcome);

// A build that failed for `reason` (what FailureText.h words).
std::string buildFailedText(const std::string& reason);

// The user's configuration could not be moved aside for the build.
std::string swapRefusedText(platform::ErrorKind kind);

// Asked before the running build's tool is stopped.
std::string stopBuildQuestion();

// Asked when Esc would press step 4's "Nuevo" for the package `name`.
std::string newLogoQuestion(const std::string& name);

// The two lines step 4 gives for the server's configuration of the package
// `name`.
std::string serverPackagesLine(const std::string& name);
std::string serverActorsLine(const std::string& name);

// The lines step 4 adds below those when a Linux server reads another
// configuration than UnrealTournament.ini in BASE\System: which one.
std::vector<std::string> serverConfigurationLines(const game::ServerConfigurations& found);

// A note among step 4's lines, written as a comment of the configuration, so
// that whoever copies the lines with it pastes nothing the game reads.
std::string iniCommentLine(const std::string& note);

// A file dialog's words: its title, its filter (entries parted by ";;") and
// the name it offers.
struct FileDialogTexts {
    std::string title;
    std::string filter;
    std::string offeredName;
};

FileDialogTexts pictureDialogTexts();
FileDialogTexts soundDialogTexts();

} // namespace tavrin
