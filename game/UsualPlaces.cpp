#include "game/UsualPlaces.h"

#include "common/Ascii.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace tavrin::game {

namespace {

// The folders `place` stands for under `top`, as they exist.
std::vector<std::string> foldersOf(const UsualPlace& place, const std::string& top) {
    const std::string_view folder = place.folder;
    if (folder.empty() || folder.back() != '*')
        return {platform::resolvePath(platform::joinPath(top, folder))};
    const std::size_t slash = folder.rfind('/');
    const bool nested = slash != std::string_view::npos;
    const std::string parent =
        nested ? platform::resolvePath(platform::joinPath(top, folder.substr(0, slash))) : top;
    const std::string_view start =
        folder.substr(nested ? slash + 1 : 0, folder.size() - 1 - (nested ? slash + 1 : 0));
    std::vector<std::string> folders;
    for (const std::string& name : platform::folderNames(parent)) {
        if (common::startsWithIgnoringCase(name, start))
            folders.push_back(platform::resolvePath(platform::joinPath(parent, name)));
    }
    return folders;
}

} // namespace

std::vector<std::string> usualGameFolders(const std::string& home, const std::string& root,
                                          std::string_view machine) {
    std::vector<std::string> found;
    for (const UsualPlace& place : kUsualPlaces) {
        const std::string& top = place.from == UsualPlace::From::Home ? home : root;
        if (top.empty())
            continue;
        for (std::string& folder : foldersOf(place, top)) {
            // Steam's two folders are often one, through a link.
            const auto sameAsThis = [&folder](const std::string& other) {
                return platform::sameFolder(folder, other);
            };
            if (!platform::folderExists(folder) ||
                std::any_of(found.begin(), found.end(), sameAsThis))
                continue;
            if (Installation::probe(folder, machine).hasTool())
                found.push_back(std::move(folder));
        }
    }
    return found;
}

GameSearch searchGameFolder(const std::string& executableFolder, const std::string& workingFolder,
                            const std::string& home, const std::string& root,
                            std::string_view machine) {
    Installation whereStarted = locateInstallation(executableFolder, workingFolder, machine);
    if (whereStarted.hasTool())
        return {std::move(whereStarted), GameSearch::Found::WhereStarted, {}};
    std::vector<std::string> usual = usualGameFolders(home, root, machine);
    if (usual.empty())
        return {std::move(whereStarted), GameSearch::Found::Nowhere, {}};
    Installation first = Installation::probe(usual.front(), machine);
    return {std::move(first), GameSearch::Found::InUsualPlace, std::move(usual)};
}

} // namespace tavrin::game
