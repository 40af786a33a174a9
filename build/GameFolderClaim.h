#pragma once

#include "build/JournalLock.h"
#include "build/Recovery.h"
#include "build/RunningGame.h"
#include "game/Installation.h"
#include "platform/IoFailure.h"
#include "platform/LockedFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What every change of the game folder's configurations passes first, and a
// check of the folder looks at without changing anything.
namespace tavrin::build {

struct ClaimRules {
    enum class Settle {
        // What an interrupted build left is settled before the work begins.
        Always,
        // Only when the journal has something to say: a configuration the
        // user set aside by hand is not the edit's to judge.
        WhenTheJournalSpeaks,
        // Nothing is taken or settled: whether the folder could be claimed
        // now, for a check that changes nothing.
        LookOnly,
    };
    Settle settle = Settle::Always;
    // The tool's folder claimed, when not the one the layout's tool works in
    // (a folder another tool of the installation works in).
    std::string folder;
    BackupNamer namer = datedBackupName;
    // Server configurations besides those a server started from the game
    // folder reads (serverConfigurationFiles()) that a settled edit may
    // have been begun on.
    std::vector<std::string> moreConfigurations;
};

// The game folder held for one build or one edit at a time: the builds' lock
// on the journal in the tool's folder, taken first; then no game running from
// the folder (it would write its configuration back over ours when it
// exits: not even a recovery touches it meanwhile); then what an interrupted
// build left settled. Kept for as long as the work lasts; letting it go lets
// the lock go.
class GameFolderClaim {
public:
    enum class Result {
        Claimed,
        Busy,        // another build or edit holds the folder: nothing was done
        GameRunning, // see `runningGame`: nothing was done
        Blocked,     // what an interrupted build left needs the user's eye: see `recovery`
        IoFailed,    // the journal could not be made, or the recovery failed: `ioFailure`
    };
    Result result = Result::Claimed;
    // The folder the tool works in, where the journal is.
    std::string toolFolder;
    std::optional<platform::IoFailure> ioFailure;
    // Result::IoFailed: the journal itself could not be made or locked (else
    // the recovery failed).
    bool journalFailed = false;
    RunningGame runningGame;
    // What was settled first (Result::Blocked: what stops the work).
    Recovery recovery;
    // The server configurations a recovery may settle an edit on.
    std::vector<std::string> configurations;

    explicit operator bool() const { return result == Result::Claimed; }
    // The journal, while the claim holds it (not with Settle::LookOnly).
    platform::LockedFile& journal() { return lock_->journal(); }

private:
    friend GameFolderClaim claimGameFolder(const game::Installation&, const ClaimRules&);
    std::unique_ptr<JournalLock> lock_;
};

// Claims the game folder of `game` for the work that follows, as `rules` say;
// the result says what stood in the way, and nothing was done then.
GameFolderClaim claimGameFolder(const game::Installation& game, const ClaimRules& rules = {});

} // namespace tavrin::build
