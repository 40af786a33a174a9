#pragma once

#include "build/Cursor.h"
#include "platform/FileSystem.h"

#include <string>

namespace tavrin {

// What the wizard's steps share for the whole run, owned by the application
// and handed to the main window. Nothing of it is saved.
struct WizardState {
    int paso = 0;          // current step, 1 to 4 once the main window exists
    std::string ruta_base; // the executable's folder, set on each Next in step 2
    int tamano_logo = 0;   // edge at which the logo is drawn: 64, 128 or 256
    bool creado = false;   // package folders created and media copied
    bool limpiado = false; // the clean-up ran since the flags were last reset
    // Where the file work stands: the folder the program was started in until
    // the package step moves it to the game folder.
    build::Cursor cursor{platform::currentDirectory()};
};

} // namespace tavrin
