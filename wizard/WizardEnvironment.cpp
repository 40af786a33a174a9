#include "wizard/WizardEnvironment.h"

#include "build/GameTool.h"
#include "desktop/FileDialogs.h"
#include "ui/Boxes.h"

namespace tavrin {

WizardEnvironment defaultEnvironment() {
    WizardEnvironment environment;
    environment.makeTool = [](const game::Installation& game) {
        return std::make_unique<build::GameTool>(game.layout());
    };
    environment.boxes = std::make_shared<ScreenBoxes>();
    environment.fileDialogs = desktop::systemFileDialogs();
    environment.now = [] { return std::chrono::steady_clock::now(); };
    return environment;
}

} // namespace tavrin
