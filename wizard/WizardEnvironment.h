#pragma once

#include "build/GameTool.h"
#include "game/Installation.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace tavrin {

class Boxes;
namespace desktop {
class FileDialogs;
}

// Where the wizard finds the world around it. The program uses the real
// folders, windows and tool; tests give their own.
struct WizardEnvironment {
    // Opens the size chooser modally, starting from `size`, with the logo
    // file `logo` to preview; returns the size chosen, or `size` when the
    // window was closed without a choice. Empty: the size stays.
    std::function<int(int size, const std::string& logo)> askSize;
    // Opens the About window modally; it hides `mainWindow` when it shows.
    std::function<void(QWidget* mainWindow)> showAbout;
    // The game tool a build in the game installation runs.
    std::function<std::unique_ptr<build::Tool>(const game::Installation& game)> makeTool;
    // The messages and questions.
    std::shared_ptr<Boxes> boxes;
    // The picture's and the sound's open dialogs, the save dialog of a
    // converted picture, and step 1's choice of the game folder.
    std::shared_ptr<desktop::FileDialogs> fileDialogs;
    // The clock the build's waits are measured against; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now;
};

WizardEnvironment defaultEnvironment();

} // namespace tavrin
