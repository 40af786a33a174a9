#include "build/GameFolderClaim.h"

#include "build/ServerLines.h"
#include "game/GamePaths.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace tavrin::build {

GameFolderClaim claimGameFolder(const game::Installation& game, const ClaimRules& rules) {
    using Result = GameFolderClaim::Result;
    GameFolderClaim claim;
    claim.toolFolder = rules.folder.empty() ? game.layout().toolFolder() : rules.folder;
    if (rules.settle == ClaimRules::Settle::LookOnly) {
        if (platform::LockedFile::heldElsewhere(
                platform::joinPath(claim.toolFolder, game::kJournal))) {
            claim.result = Result::Busy;
            return claim;
        }
    } else {
        claim.lock_ = std::make_unique<JournalLock>(claim.toolFolder);
        if (claim.lock_->busy()) {
            claim.result = Result::Busy;
            return claim;
        }
        if (const std::optional<platform::IoFailure> failure = claim.lock_->failure()) {
            claim.result = Result::IoFailed;
            claim.ioFailure = failure;
            claim.journalFailed = true;
            return claim;
        }
    }

    claim.runningGame = findRunningGame(game);
    if (claim.runningGame.running()) {
        claim.result = Result::GameRunning;
        return claim;
    }
    if (rules.settle == ClaimRules::Settle::LookOnly)
        return claim;

    claim.configurations = serverConfigurationFiles(game, platform::homeFolder());
    claim.configurations.insert(claim.configurations.end(), rules.moreConfigurations.begin(),
                                rules.moreConfigurations.end());
    platform::LockedFile& journal = claim.lock_->journal();
    try {
        if (rules.settle == ClaimRules::Settle::Always || !journal.contents().empty())
            claim.recovery =
                recoverConfiguration(claim.toolFolder, journal, rules.namer, claim.configurations);
    } catch (const platform::IoFailure& failure) {
        claim.result = Result::IoFailed;
        claim.ioFailure = failure;
        return claim;
    }
    if (claim.recovery.blocksBuilding())
        claim.result = Result::Blocked;
    return claim;
}

} // namespace tavrin::build
