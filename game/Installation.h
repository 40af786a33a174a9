#pragma once

#include "game/GameLayout.h"
#include "game/GamePaths.h"

#include <string>
#include <string_view>
#include <vector>

// The game installation a run works on, probed once when the program starts
// and handed to the package and build code: its root folder (BASE), the tool
// a build runs there and what follows from it (the tool's folder, the
// configuration it reads, where NAME.u lands), and the fixed paths.
namespace tavrin::game {

class Installation {
public:
    // Probes the game folder `base` for a tool this machine runs; `machine` is
    // the processor name the system gives (platform::machineName()).
    static Installation probe(std::string base, std::string_view machine);

    const std::string& base() const { return layout_.base(); }
    // Whether the folder holds a tool a build can run: what the first step
    // checks. Without one, the layout is the Windows tool's, which a build
    // then finds it cannot start.
    bool hasTool() const { return hasTool_; }
    const GameLayout& layout() const { return layout_; }
    GamePaths paths() const { return GamePaths(base()); }
    PackagePaths package(std::string_view name) const { return {base(), name}; }
    // Every folder a tool may work in, and so hold a configuration a build
    // swaps (see configurationFolders()).
    std::vector<std::string> configurationFolders() const;

private:
    Installation(GameLayout layout, bool hasTool);

    GameLayout layout_;
    bool hasTool_ = false;
};

// The game folder of a whole run, decided once: the folder that holds the
// program when it holds the game, as a copy placed in the game's root
// folder does wherever it is started from; else the working directory when
// that holds it; else the working directory, without a tool.
Installation locateInstallation(const std::string& executableFolder,
                                const std::string& workingFolder, std::string_view machine);

} // namespace tavrin::game
