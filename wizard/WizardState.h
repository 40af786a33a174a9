#pragma once

#include "game/Installation.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"

#include <memory>
#include <string>
#include <utility>

namespace tavrin {

// What the wizard's steps share for the whole run, owned by the application
// and handed to the main window. Nothing of it is saved.
struct WizardState {
    explicit WizardState(game::Installation installation)
        : game(std::move(installation)), cursor(game.base()) {}

    // The game folder the whole run works on, decided at start-up, and the
    // tool a build runs there.
    const game::Installation game;
    int paso = 0;          // current step, 1 to 4 once the main window exists
    int tamano_logo = 0;   // edge at which the logo is drawn: 64, 128 or 256
    bool creado = false;   // package folders created and media copied
    bool limpiado = false; // the clean-up ran since the flags were last reset
    // What this run wrote into the package folder: all the clean-up deletes.
    package::WrittenFiles written;
    // The package folder's journal, from the package step until the clean-up.
    std::shared_ptr<package::PackageJournal> journal;
    // Where the file work stands, from the game folder on.
    platform::Cursor cursor;

    // The game folder, ruta_base.
    const std::string& ruta_base() const { return game.base(); }
};

} // namespace tavrin
