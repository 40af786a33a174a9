#pragma once

#include "build/Configuration.h"
#include "build/GameTool.h"

#include <chrono>
#include <functional>
#include <string>

// The two runs of the game tool a build may make, and their waits.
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

// Makes sure the game configuration is there: after an interrupted build the
// user's file is brought back (Configuration::recover); when there is no
// configuration at all, the tool is started with no arguments, and the wait
// lasts 100 ms, then until the file exists or the tool has ended (a tool that
// could not be started has ended).
void ensureConfiguration(Tool& tool, Configuration& configuration, const WaitHooks& hooks);

struct MakeRun {
    bool started = false; // the tool could be started
    bool built = false;   // the compiled package exists when the wait ends
};

// Runs "make all" and waits until the file `compiledPackage` exists or the tool has ended (a tool
// that failed to start has ended). The bar starts at 0, advances by 1 every 300 ms up to 90 and
// holds there; at the end it is set to 100.
MakeRun runMake(Tool& tool, const std::string& compiledPackage, const WaitHooks& hooks);

} // namespace tavrin::build
