#include "build/GameTool.h"

#include "platform/FileSystem.h"

#include <utility>

namespace tavrin::build {

GameTool::GameTool(std::string base) : base_(std::move(base)) {}

bool GameTool::start(const std::vector<std::string>& arguments) {
    return process_.start(platform::joinPath(base_, "system\\ucc.exe"), arguments,
                          platform::joinPath(base_, "System"));
}

bool GameTool::hasEnded() {
    return process_.hasEnded();
}

bool GameTool::waitForEnd(std::chrono::milliseconds timeout) {
    return process_.waitForEnd(timeout);
}

} // namespace tavrin::build
