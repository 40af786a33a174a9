#pragma once

#include "game/Installation.h"

#include <string>
#include <vector>

// The guard every change of the game's configuration passes first: a game
// server or client running from the game folder keeps the configuration in
// memory and writes it back when it exits, so whatever was written meanwhile
// is lost, and a configuration swapped while it reads is read half-made.
namespace tavrin::build {

struct RunningGameProgram {
    long long processId = 0;
    // The program's file as the system names it.
    std::string program;
};

struct RunningGame {
    // The game folder looked at, BASE.
    std::string folder;
    std::vector<RunningGameProgram> programs;

    bool running() const { return !programs.empty(); }
};

// The game's programs running now: its tools, servers, clients and editor
// started from the game's program folders (BASE\System, BASE\System64...),
// natively or through Wine, followed through links; not whatever else works
// in the game folder or is stored in it (the rule is written with the
// function). This process and the ones that started it are not the game.
// Nothing is stopped: the user decides.
//
// Call it before anything writes, swaps or restores a configuration of the
// game folder; while it answers running(), touch none.
RunningGame findRunningGame(const game::Installation& game);

} // namespace tavrin::build
