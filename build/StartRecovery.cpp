#include "build/StartRecovery.h"

#include "build/GameFolderClaim.h"
#include "build/ServerLines.h"
#include "game/GamePaths.h"
#include "package/PackageJournal.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "platform/Process.h"

#include <optional>

namespace tavrin::build {

namespace {

// What an interrupted build or edit leaves in a tool's folder.
bool leftSomething(const std::string& folder) {
    return platform::fileExists(platform::joinPath(folder, game::kJournal)) ||
           platform::fileExists(platform::joinPath(folder, game::kSetAside));
}

// The package folder or one of its folders is a link: the files in it are
// not the game folder's, whatever their names.
bool throughLink(const game::PackagePaths& package) {
    for (const std::string& folder :
         {package.folder(), package.classes(), package.textures(), package.sounds()}) {
        if (platform::isLinkOrSpecial(folder))
            return true;
    }
    return false;
}

} // namespace

std::vector<FolderRecovery> recoverInstallation(const game::Installation& game) {
    std::vector<FolderRecovery> settled;
    for (const std::string& folder : game.configurationFolders()) {
        Recovery recovery;
        // Claimed as any change claims it, and only when there is something
        // to settle: a folder another build holds is left to it, and a game
        // running from the folder would write its configuration back over
        // whatever is put back meanwhile.
        if (leftSomething(folder)) {
            ClaimRules rules;
            rules.folder = folder;
            const GameFolderClaim claim = claimGameFolder(game, rules);
            recovery = claim.recovery;
            if (claim.result == GameFolderClaim::Result::Busy) {
                recovery.kind = Recovery::Kind::Busy;
            } else if (claim.result == GameFolderClaim::Result::GameRunning) {
                recovery.kind = Recovery::Kind::GameRunning;
                recovery.runningGame = claim.runningGame;
            } else if (claim.result == GameFolderClaim::Result::IoFailed && !claim.journalFailed) {
                throw *claim.ioFailure;
            }
        }
        if (!recovery.package.empty() && !recovery.blocksBuilding() &&
            package::isValidPackageName(recovery.package) &&
            !throughLink(game.package(recovery.package))) {
            platform::Cursor cursor(game.base());
            package::limpiar(game.package(recovery.package), cursor, recovery.packageFiles);
        }
        settled.push_back({folder, std::move(recovery)});
    }
    // What a package step or a build cut off left in its package folder and
    // the tool's folders, after any configuration is settled: the package's
    // own journal says what it had begun to write.
    package::recoverPackageFolder(game);
    return settled;
}

} // namespace tavrin::build
