#include "game/GamePaths.h"

#include "platform/FileSystem.h"

#include <utility>

namespace tavrin::game {

PackagePaths::PackagePaths(std::string_view base, std::string_view name)
    : base_(base), name_(name), folder_(platform::joinPath(base, name)) {}

std::string PackagePaths::classes() const {
    return platform::joinPath(folder_, kClasses);
}

std::string PackagePaths::sounds() const {
    return platform::joinPath(folder_, kSounds);
}

std::string PackagePaths::textures() const {
    return platform::joinPath(folder_, kTextures);
}

GamePaths::GamePaths(std::string base) : base_(std::move(base)) {}

std::string GamePaths::system() const {
    return platform::joinPath(base_, "System");
}

std::string GamePaths::compiledPackage(std::string_view name) const {
    return platform::joinPath(system(), compiledName(name));
}

PackagePaths GamePaths::package(std::string_view name) const {
    return {base_, name};
}

std::string compiledName(std::string_view name) {
    return std::string(name) + ".u";
}

} // namespace tavrin::game
