#pragma once

#include "game/GameLayout.h"
#include "package/Workspace.h"
#include "platform/IoFailure.h"

#include <cstddef>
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

// Step 1's button that lets the user choose the game folder, and the title
// of its dialog.
std::string chooseGameFolderCaption();
std::string gameFolderDialogTitle();

// What step 1 says of the game folder below its texts when the folder was
// not found where the program is or was started, or was chosen.
struct GameFolderFacts {
    // The folder the run works on, as the user reads it.
    std::string folder;
    // It holds a tool this machine runs.
    bool hasTool = false;
    // The user chose it in step 1; else the start-up found it.
    bool chosen = false;
    // How many other usual places hold a game.
    std::size_t others = 0;
    // A folder the user chose that holds no tool, left for `folder`, which
    // has one; empty when none.
    std::string refused;
};

// Which folder is used, or why none can be: the folder looked at and what it
// lacks.
std::string gameFolderText(const GameFolderFacts& facts);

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
