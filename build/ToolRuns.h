#pragma once

#include "build/Configuration.h"
#include "build/GameTool.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The two runs of the game tool a build may make, and their waits.
namespace tavrin::build {

// What the build's waits need of the window. The waits sleep until the tool
// ends, the bar's next step comes or, while the bar creeps, the compiled
// package may have appeared; nothing else wakes them. A tool that offers
// nothing to sleep on (Tool::endSignal) is looked at every 15 ms instead.
struct WaitHooks {
    // The progress bar's position.
    std::function<void(int)> setProgress;
    // Lets a progress line move on: called after each wake, and at least once
    // a second of waiting. Not called when `waitForEvents` is given.
    std::function<void()> keepAlive;
    // The clock the bar's steps are measured against, read again at each
    // wake; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now = {};
    // Asked at each wake; true: the user wants the tool stopped. Nothing else
    // ever stops a tool that is still working. Without `waitForEvents`, a stop
    // requested of the console (platform::stopRequestSignal) wakes the wait.
    std::function<bool()> stopRequested = {};
    // Sleeps until one of `signals` goes off (platform/Waiting.h), something
    // has happened that the window had to handle, or `timeout` has passed
    // (empty: no limit), whichever comes first, and handles it. Given, it
    // replaces the waits' own sleep and `keepAlive`. The wait looks again
    // after each return, so an early return is harmless.
    std::function<void(const std::vector<std::intptr_t>& signals,
                       std::optional<std::chrono::milliseconds> timeout)>
        waitForEvents = {};
};

// Waits until the tool has ended (a tool that failed to start has ended).
// Returns false when the user stopped the tool instead.
bool waitForToolEnd(Tool& tool, const WaitHooks& hooks);

// Makes sure the game configuration is there: when there is none at all, the
// tool is started with no arguments, as it writes a default one, and the wait
// lasts until it has ended (a tool that could not be started has ended).
// Returns false when the user stopped the tool instead.
bool ensureConfiguration(Tool& tool, const Configuration& configuration, const WaitHooks& hooks);

struct MakeRun {
    bool started = false; // the tool could be started
    bool stopped = false; // the user stopped it
    // The tool ended by itself and the compiled package is there, not empty.
    bool built = false;
};

// Runs "make all" and waits until the tool has ended (a tool that failed to
// start has ended). The bar starts at 0, advances by 1 every 300 ms up to 90
// and holds there; it goes to 90 when the file `compiledPackage` appears
// while the tool still writes it (at once where the system can watch its
// folder, else at the bar's next step), and to 100 at the end. With no
// `setProgress`, only the tool's end (and keepAlive) wakes the wait.
MakeRun runMake(Tool& tool, const std::string& compiledPackage, const WaitHooks& hooks);

} // namespace tavrin::build
