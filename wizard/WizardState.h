#pragma once

#include "game/Installation.h"
#include "game/UsualPlaces.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavrin {

// What the wizard's steps share for the whole run, owned by the application
// and handed to the main window. Nothing of it is saved.
struct WizardState {
    // A game folder found the old way when it has the tool, else nowhere.
    explicit WizardState(game::Installation installation)
        : WizardState(game::GameSearch{installation,
                                       installation.hasTool()
                                           ? game::GameSearch::Found::WhereStarted
                                           : game::GameSearch::Found::Nowhere,
                                       {}}) {}
    explicit WizardState(game::GameSearch search)
        : game(std::move(search.installation)), found(search.found),
          usualFolders(std::move(search.usual)), cursor(game.base()) {}

    // The game folder the whole run works on, and the tool a build runs
    // there: found at start-up, or chosen in step 1 (chooseGame()); from step
    // 2 on it stays.
    game::Installation game;
    // How the start-up found it, and the usual places that hold a game.
    game::GameSearch::Found found = game::GameSearch::Found::Nowhere;
    std::vector<std::string> usualFolders;
    // The user chose the folder in step 1.
    bool gameChosen = false;
    // Step 2 was reached: the folder is the run's.
    bool gameSettled = false;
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

    // The game folder the user chose in step 1 instead, where the file work
    // then starts; only before step 2.
    void chooseGame(game::Installation installation) {
        game = std::move(installation);
        cursor = platform::Cursor(game.base());
        gameChosen = true;
    }

    // The game folder, ruta_base.
    const std::string& ruta_base() const { return game.base(); }
};

} // namespace tavrin
