#include "build/GameTool.h"

#include "game/WindowsProgram.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <utility>

namespace tavrin::build {

GameTool::GameTool(game::GameLayout layout) : layout_(std::move(layout)) {}

bool GameTool::start(const std::vector<std::string>& words) {
    const std::string tool = layout_.tool();
    const std::string folder = layout_.toolFolder();
    const std::vector<std::string> arguments = layout_.arguments(words);
    startFailure_.reset();
    const auto failed = [&](StartFailure::Why why) {
        startFailure_ = StartFailure{platform::absolutePath(tool), why};
        return false;
    };
    if (!platform::fileExists(tool))
        return failed(StartFailure::Why::Missing);
    if (layout_.native() || platform::startsWindowsPrograms() || !game::isWindowsProgram(tool))
        return process_.start(tool, arguments, folder) || failed(StartFailure::Why::Refused);
    // The game's own tool is a Windows program: here Wine runs it, in the same
    // folder, and without Wine it cannot be started. Wine starts in the tool's
    // folder, so a name relative to ours is made absolute first.
    std::string wine = platform::findProgramOnPath("wine");
    if (wine.empty())
        wine = platform::findProgramOnPath("wine64");
    if (wine.empty())
        return failed(StartFailure::Why::NoWine);
    std::vector<std::string> line{platform::absolutePath(tool)};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return process_.start(wine, line, folder) || failed(StartFailure::Why::Refused);
}

bool GameTool::hasEnded() {
    return process_.hasEnded();
}

bool GameTool::waitForEnd(std::chrono::milliseconds timeout) {
    return process_.waitForEnd(timeout);
}

void GameTool::stop() {
    process_.terminate();
}

std::optional<int> GameTool::exitCode() {
    return process_.exitCode();
}

} // namespace tavrin::build
