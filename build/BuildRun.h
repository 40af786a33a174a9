#pragma once

#include "build/GameTool.h"

#include <chrono>
#include <functional>
#include <string>

namespace tavrin::build {

// What the build's waits need of the window.
struct WaitHooks {
    // The progress bar's position.
    std::function<void(int)> setProgress;
    // Lets the window paint; called at least every ~15 ms of waiting.
    std::function<void()> keepAlive;
    // The clock the waits are measured against; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now = {};
};

// Makes sure the game configuration is there, in the working directory (the System folder).
// First matching case:
//  - "utaux2.ini" and "unrealtournament.ini" both exist: an earlier build was interrupted while
//    the user's configuration waited as "utaux2.ini" and the live file is the patched copy, so
//    the live file is deleted and "utaux2.ini" takes its name;
//  - only "utaux2.ini": it is renamed to "UnrealTournament.ini";
//  - no "unrealtournament.ini": the tool is started with no arguments, and the wait lasts 100 ms,
//    then until the file exists or the tool has ended.
// Names are matched without regard to case; a live file keeps the spelling it has.
void ensureConfiguration(Tool& tool, const WaitHooks& hooks);

// Puts the patched copy in place: renames the live configuration to "utaux2.ini" (on failure
// returns false and does nothing else), sets `configuracionApartada` as soon as that rename has
// succeeded, then renames "utaux.ini" to the live configuration's name (result ignored).
bool swapConfiguration(bool& configuracionApartada);

// Runs "make all" and waits until name + ".u" exists in the working directory or the tool has
// ended (a tool that failed to start has ended). The bar starts at 0, advances by 1 every 300 ms
// up to 90 and holds there; at the end it is set to 100. Returns whether name + ".u" exists.
bool runMake(Tool& tool, const std::string& name, const WaitHooks& hooks);

} // namespace tavrin::build
