#pragma once

#include "build/ConfigCheck.h"
#include "build/GameTool.h"
#include "build/Recovery.h"
#include "build/RunningGame.h"
#include "build/ToolRuns.h"
#include "game/Installation.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"
#include "platform/IoFailure.h"

#include <optional>
#include <string>
#include <vector>

// "Compilar": the prepared logo package in, a compiled NAME.u (or the reason
// there is none) out.
namespace tavrin::build {

struct BuildRequest {
    game::Installation game; // the game folder and the tool a build runs there
    std::string name;        // the package name
    bool withAudio = true;   // the greeting is imported and played
    int tamanoLogo = 256;    // the edge the logo is drawn at: 64, 128, else 256
    // What the package step wrote into the package folder (the media).
    package::WrittenFiles written{};
    // The package folder's journal the package step began, when it has one:
    // the sources and NAME.u are announced in it, and the clean-up finishes
    // it.
    package::PackageJournal* journal = nullptr;
};

struct BuildOutcome {
    enum class Result {
        Built,       // NAME.u is in the System folder
        NoPackage,   // the tool ran and no NAME.u came of it
        SwapRefused, // the user's configuration could not be moved aside
        IoFailed,    // a source, the journal or the patched copy could not be written
        Busy,        // another build holds the game folder: nothing was done
        // The game runs from the game folder: see `runningGame`. Nothing was
        // done; the build can go ahead once it has ended.
        GameRunning,
        Blocked, // the configuration's files need the user's eye: see `recovery`
        Stopped, // the user stopped the tool
        // The configuration cannot be patched: see `configurationCheck`.
        // Nothing was touched.
        BadConfiguration,
        // The tool made NAME.u in its own folder (`compiledFile`) and it could
        // not be moved into BASE\System (`packageTarget`), for `moveFailure`;
        // it is left where the tool made it.
        NotMoved,
    };
    Result result = Result::NoPackage;
    // Result::IoFailed: which file and why.
    std::optional<platform::IoFailure> ioFailure;
    // Result::SwapRefused: why the user's configuration could not be moved.
    std::optional<platform::ErrorKind> renameError;
    // What was settled of an interrupted earlier build before this one began
    // (worth telling the user when it kept changes), or what stopped it
    // (Result::Blocked).
    Recovery recovery;
    // Result::GameRunning: the game's programs running from the folder.
    RunningGame runningGame;
    // The folder the tool works in, where the configuration and the journal
    // are: BASE\System, or a native tool's own such as BASE\System64
    // (Result::Busy: the one another build is working in).
    std::string configurationFolder;
    // Whether the tool's "make" run could be started, whether it had ended
    // when the wait did, and its exit code if it had ended by itself.
    bool toolStarted = false;
    // A tool that could not be started: why.
    std::optional<StartFailure> startFailure;
    ConfigurationCheck configurationCheck;
    // Result::BadConfiguration: the live configuration's name with its
    // folder, as the user finds it from the game folder
    // ("System64/UnrealTournament.ini").
    std::string liveConfiguration;
    // Result::NotMoved: the tool's NAME.u, where it should have gone and why
    // it could not.
    std::string compiledFile;
    std::string packageTarget;
    std::optional<platform::ErrorKind> moveFailure;
    // Result::NoPackage: the error lines the tool's log got from this run.
    std::vector<std::string> toolErrors;
    bool toolEnded = false;
    std::optional<int> toolExitCode;
    // The package clean-up ran: its media, sources and folders are gone.
    bool cleanedUp = false;
    // What is written in the package folder now: the request's files and
    // the sources; the clean-up deletes only these.
    package::WrittenFiles written;
};

// The whole build, in this order: claims the game folder (claimGameFolder():
// the journal's lock in the tool's folder, another build holding it: Busy,
// nothing done; the game running from the folder: GameRunning, nothing done;
// what an interrupted build left settled, files that need the user's eye:
// Blocked, nothing done); writes the three sources into the
// package's Classes folder; moves the cursor into the tool's folder, where every configuration file
// and NAME.u are looked for and the tool runs; has the tool write a configuration when there is
// none; writes the patched copy and then the journal; swaps the copy in; runs "make all" and waits
// for the tool's end while `hooks` drive the progress bar; writes down in the package's journal the
// NAME.u the tool left; puts the user's configuration back, removes the journal, puts NAME.u into
// BASE\System, removes the package folder's contents, finishes the package's journal and moves the
// cursor there. The user may stop the tool through `hooks` (Stopped): the configuration
// is put back and the package cleaned up all the same.
//
// A source or the patched copy that cannot be written ends the build there
// (Result::IoFailed); a configuration that cannot be moved aside ends it with
// the patched copy removed (Result::SwapRefused). The clean-up does not run
// for either.
BuildOutcome runBuild(const BuildRequest& request, platform::Cursor& cursor, Tool& tool,
                      const WaitHooks& hooks);

} // namespace tavrin::build
