#include "build/StartRecovery.h"

#include "package/PackageJournal.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"

namespace tavrin::build {

std::vector<FolderRecovery> recoverInstallation(const game::Installation& game) {
    std::vector<FolderRecovery> settled;
    for (const std::string& folder : game.configurationFolders()) {
        Recovery recovery = recoverAtStart(folder);
        if (!recovery.package.empty() && !recovery.blocksBuilding() &&
            package::isValidPackageName(recovery.package)) {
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
