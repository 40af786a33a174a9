#pragma once

#include "game/Installation.h"
#include "game/UsualPlaces.h"
#include "job/LogoJob.h"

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
        : job(std::move(search.installation)), found(search.found),
          usualFolders(std::move(search.usual)) {}

    // The logo package the run works on: the game folder it was found in or
    // chosen in step 1 (from step 2 on it stays), the fields' values and what
    // was made of them.
    job::LogoJob job;
    // How the start-up found the game folder, and the usual places that hold
    // a game.
    game::GameSearch::Found found = game::GameSearch::Found::Nowhere;
    std::vector<std::string> usualFolders;
    // The user chose the folder in step 1.
    bool gameChosen = false;
    // Step 2 was reached: the folder is the run's.
    bool gameSettled = false;
    int paso = 0;        // current step, 1 to 4 once the main window exists
    int tamano_logo = 0; // edge at which the logo is drawn: 64, 128 or 256

    const game::Installation& game() const { return job.game(); }
    // The game folder the user chose in step 1 instead, where the file work
    // then starts; only before step 2.
    void chooseGame(game::Installation installation) {
        job.chooseGame(std::move(installation));
        gameChosen = true;
    }

    // The game folder, ruta_base.
    const std::string& ruta_base() const { return job.game().base(); }
};

} // namespace tavrin
