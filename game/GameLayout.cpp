#include "game/GameLayout.h"

#include "common/Ascii.h"
#include "game/GamePaths.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <utility>

namespace tavrin::game {

namespace {

constexpr std::string_view kSystem = "System";
constexpr std::string_view kKeepToTheGameFolder = "-nohomedir";
// Where a native tool started without -nohomedir keeps its configuration.
constexpr std::string_view kHomeConfiguration = ".utpg/System/UnrealTournament.ini";

} // namespace

GameLayout::GameLayout(std::string base, std::string folder, std::string name, bool native,
                       Architecture architecture)
    : base_(std::move(base)), folder_(std::move(folder)), name_(std::move(name)), native_(native),
      architecture_(architecture) {}

GameLayout GameLayout::windowsTool(std::string base) {
    return {std::move(base), "System", "ucc.exe", false, Architecture::Unknown};
}

GameLayout GameLayout::nativeTool(std::string base, std::string folder, std::string name,
                                  Architecture architecture) {
    return {std::move(base), std::move(folder), std::move(name), true, architecture};
}

std::string GameLayout::tool() const {
    // The Windows tool keeps the spelling the game folder's layout gives it.
    if (!native_)
        return platform::joinPath(base_, "system\\ucc.exe");
    return platform::joinPath(toolFolder(), name_);
}

std::string GameLayout::toolFolder() const {
    return platform::joinPath(base_, folder_);
}

bool GameLayout::worksInSystem() const {
    return common::equalsIgnoringCase(folder_, kSystem);
}

std::vector<std::string> GameLayout::arguments(const std::vector<std::string>& words) const {
    std::vector<std::string> line = words;
    if (native_)
        line.emplace_back(kKeepToTheGameFolder);
    return line;
}

std::string GameLayout::configurationName() const {
    return folder_ + "/" + std::string(kConfigurationSpelling);
}

std::string GameLayout::shownInToolFolder(std::string_view name) const {
    return platform::shownPath(folder_ + "/" + std::string(name));
}

GameLayout::Placement GameLayout::placeCompiledPackage(std::string_view name) const {
    const std::string inSystem = GamePaths(base_).compiledPackage(name);
    Placement placement;
    if (worksInSystem() || platform::fileExists(inSystem)) {
        placement.inSystem = platform::fileExists(inSystem);
        return placement;
    }
    const std::string written = platform::joinPath(toolFolder(), compiledName(name));
    if (platform::fileExists(written)) {
        if (const platform::Status moved = platform::renameFile(written, inSystem); !moved)
            placement.moveFailure = moved.failure();
    }
    placement.inSystem = platform::fileExists(inSystem);
    return placement;
}

std::optional<GameLayout> findGameTool(const std::string& base, std::string_view machine) {
    const std::vector<Architecture> runnable = architecturesRunOn(machine);
    std::optional<GameLayout> best;
    auto bestRank = runnable.end();
    for (const std::string_view candidate : kNativeTools) {
        const std::string path = platform::joinPath(base, candidate);
        if (!platform::fileExists(path))
            continue;
        const Architecture architecture = elfProgramArchitecture(path);
        const auto rank = std::ranges::find(runnable, architecture);
        if (rank >= bestRank)
            continue;
        const std::size_t slash = candidate.find('\\');
        best = GameLayout::nativeTool(base, std::string(candidate.substr(0, slash)),
                                      std::string(candidate.substr(slash + 1)), architecture);
        bestRank = rank;
    }
    if (best)
        return best;
    GameLayout windows = GameLayout::windowsTool(base);
    if (platform::fileExists(windows.tool()))
        return windows;
    return std::nullopt;
}

ServerConfigurations serverConfigurations(const GameLayout& layout, const std::string& home) {
    ServerConfigurations found;
    if (!layout.native())
        return found;
    if (!layout.worksInSystem())
        found.toolsOwn = layout.configurationName();
    if (!home.empty() && platform::fileExists(platform::joinPath(home, kHomeConfiguration)))
        found.perUser = kHomeConfiguration;
    return found;
}

std::vector<std::string> configurationFolders(const std::string& base) {
    std::vector<std::string> folders{GamePaths(base).system()};
    for (const std::string_view tool : kNativeTools) {
        const std::string folder = platform::joinPath(base, tool.substr(0, tool.find('\\')));
        if (platform::folderExists(folder) &&
            std::find(folders.begin(), folders.end(), folder) == folders.end() &&
            platform::resolvePath(folder) != platform::resolvePath(folders.front()))
            folders.push_back(folder);
    }
    return folders;
}

std::vector<std::string> toolFolders(const std::string& base) {
    std::vector<std::string> folders;
    const auto add = [&](const std::string& folder) {
        const std::string native = platform::resolvePath(folder);
        const bool known =
            std::any_of(folders.begin(), folders.end(), [&](const std::string& seen) {
                return platform::resolvePath(seen) == native;
            });
        if (!known)
            folders.push_back(folder);
    };
    for (const std::string_view tool : kNativeTools) {
        if (platform::fileExists(platform::joinPath(base, tool)))
            add(platform::joinPath(base, tool.substr(0, tool.find('\\'))));
    }
    const GameLayout windows = GameLayout::windowsTool(base);
    if (platform::fileExists(windows.tool()))
        add(windows.toolFolder());
    return folders;
}

} // namespace tavrin::game
