#pragma once

#include "build/Cursor.h"
#include "build/GameTool.h"
#include "build/ToolRuns.h"
#include "platform/IoFailure.h"

#include <optional>
#include <string>

// "Compilar": the prepared logo package in, a compiled NAME.u (or the reason
// there is none) out.
namespace tavrin::build {

struct BuildRequest {
    std::string base;      // the game folder, ruta_base
    std::string name;      // the package name
    bool withAudio = true; // the greeting is imported and played
    int tamanoLogo = 256;  // the edge the logo is drawn at: 64, 128, else 256
};

struct BuildOutcome {
    enum class Result {
        Built,       // NAME.u is in the System folder
        NoPackage,   // the tool ran and no NAME.u came of it
        SwapRefused, // the user's configuration could not be moved aside
        IoFailed,    // a source or the patched copy could not be written
    };
    Result result = Result::NoPackage;
    // Result::IoFailed: which file and why.
    std::optional<platform::IoFailure> ioFailure;
    // Result::SwapRefused: why the user's configuration could not be moved.
    std::optional<platform::ErrorKind> renameError;
    // Whether the tool's "make" run could be started, whether it had ended
    // when the wait did, and its exit code if it had ended by itself.
    bool toolStarted = false;
    bool toolEnded = false;
    std::optional<int> toolExitCode;
    // The package clean-up ran: its media, sources and folders are gone.
    bool cleanedUp = false;
};

// The whole build, in this order: writes the three sources into the
// package's Classes folder; moves the cursor into the System folder, where
// every configuration file and NAME.u are looked for and the tool runs; makes
// sure a configuration exists (bringing the user's file back after an
// interrupted build, or having the tool write one); writes the patched copy;
// swaps it in; runs "make all" and waits for NAME.u while `hooks` drive the
// progress bar; puts the user's configuration back, removes the package
// folder's contents and moves the cursor back into the System folder.
//
// A source or the patched copy that cannot be written ends the build there
// (Result::IoFailed); a configuration that cannot be moved aside ends it with
// the patched copy left beside it (Result::SwapRefused). Nothing done before
// either is undone, and the clean-up does not run.
BuildOutcome runBuild(const BuildRequest& request, Cursor& cursor, Tool& tool,
                      const WaitHooks& hooks);

} // namespace tavrin::build
