#include "game/Installation.h"

#include <optional>
#include <utility>

namespace tavrin::game {

Installation::Installation(GameLayout layout, bool hasTool)
    : layout_(std::move(layout)), hasTool_(hasTool) {}

Installation Installation::probe(std::string base, std::string_view machine) {
    if (std::optional<GameLayout> found = findGameTool(base, machine))
        return {std::move(*found), true};
    return {GameLayout::windowsTool(std::move(base)), false};
}

std::vector<std::string> Installation::configurationFolders() const {
    return game::configurationFolders(base());
}

Installation locateInstallation(const std::string& executableFolder,
                                const std::string& workingFolder, std::string_view machine) {
    if (!executableFolder.empty()) {
        Installation beside = Installation::probe(executableFolder, machine);
        if (beside.hasTool())
            return beside;
    }
    return Installation::probe(workingFolder, machine);
}

} // namespace tavrin::game
