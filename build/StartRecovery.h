#pragma once

#include "build/Recovery.h"
#include "game/Installation.h"

#include <string>
#include <vector>

namespace tavrin::build {

// What a front-end settles as it starts, before anything else: in each folder
// of the installation a tool may work in, what an interrupted build left
// (recoverAtStart), and that build's package folder, with only the files its
// journal says it wrote, while they hold what it wrote; then what the package
// journal in BASE\System speaks for (recoverPackageFolder).
struct FolderRecovery {
    std::string folder;
    Recovery recovery;
};

std::vector<FolderRecovery> recoverInstallation(const game::Installation& game);

} // namespace tavrin::build
