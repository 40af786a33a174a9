#include "build/Configuration.h"

#include "build/ConfigPatch.h"
#include "game/GamePaths.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"

#include <utility>

namespace tavrin::build {

Configuration::Configuration(std::string folder) : folder_(std::move(folder)) {}

std::string Configuration::live() const {
    const std::string existing =
        platform::existingName(platform::joinPath(folder_, game::kConfiguration));
    return platform::joinPath(folder_, existing.empty() ? game::kConfigurationSpelling : existing);
}

std::string Configuration::liveName() const {
    const std::string existing =
        platform::existingName(platform::joinPath(folder_, game::kConfiguration));
    return existing.empty() ? std::string(game::kConfigurationSpelling) : existing;
}

bool Configuration::exists() const {
    return platform::fileExists(platform::joinPath(folder_, game::kConfiguration));
}

std::string Configuration::copy() const {
    return platform::joinPath(folder_, game::kPatchedCopy);
}

std::string Configuration::shownName(std::string_view name) const {
    const auto slash = folder_.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? folder_ : folder_.substr(slash + 1);
    return platform::shownPath(folder + "/" + std::string(name));
}

void Configuration::writePatchedCopy(const std::string& packageName) const {
    const std::string from = platform::joinPath(folder_, game::kConfiguration);
    const std::string to = platform::joinPath(folder_, game::kPatchedCopy);
    // The user knows these files by their folder and name; the rest of the
    // path is the game folder's.
    try {
        // The copy stands in for the user's file while the tool runs: it is
        // readable by no more than theirs (a server's holds its passwords),
        // from before its first byte.
        platform::OutputFile(to, platform::Creation::ReplaceOwn).close();
        platform::keepOwnerAndMode(to, from);
        build::writePatchedCopy(from, to, packageName);
    } catch (const platform::IoFailure& failure) {
        const std::string name =
            failure.file() == from ? shownName(liveName()) : shownName(game::kPatchedCopy);
        throw platform::IoFailure(failure.operation(), name, failure.kind(), failure.systemCode());
    }
}

std::string Configuration::linkedTarget() const {
    return platform::linkedFile(live());
}

platform::Status Configuration::swapIn() {
    // A link is written through only as its owner's own arrangement: one made
    // by someone else to a file of yours would have you write that file.
    if (const std::string target = linkedTarget(); !target.empty()) {
        if (!platform::sameOwner(live(), target))
            return platform::Status(platform::ErrorKind::UnexpectedLink);
        return swapThroughLink(target);
    }
    // The patched copy goes live under the user's spelling of the name, which
    // is the one restore() then gives back to the user's file.
    const std::string liveName = live();
    const platform::Status setAside =
        platform::renameFile(liveName, platform::joinPath(folder_, game::kSetAside));
    if (!setAside)
        return setAside;
    platform::renameFile(platform::joinPath(folder_, game::kPatchedCopy), liveName);
    return setAside;
}

platform::Status Configuration::swapThroughLink(const std::string& target) {
    const std::string setAside = platform::joinPath(folder_, game::kSetAside);
    bool made = false;
    try {
        const std::string users = platform::readWholeFile(live());
        // The user's bytes wait in a file as private as theirs from the
        // start.
        platform::OutputFile(setAside, platform::Creation::NewFile).close();
        made = true;
        platform::keepOwnerAndMode(setAside, live());
        platform::OutputFile aside(setAside, platform::Creation::ReplaceOwn);
        aside.write(users);
        aside.close();
        const platform::Status patched =
            platform::replaceContents(target, platform::readWholeFile(copy()));
        if (!patched) {
            platform::deleteFile(setAside);
            return patched;
        }
    } catch (const platform::IoFailure& failure) {
        // Only a file this swap made goes; one already there is not ours.
        if (made)
            platform::deleteFile(setAside);
        return platform::Status(failure.kind());
    }
    platform::deleteFile(copy());
    return {};
}

bool Configuration::restore() {
    if (const std::string target = linkedTarget(); !target.empty())
        return putBackThroughLink(folder_, target);
    const std::string liveName = live();
    platform::deleteFile(liveName);
    return static_cast<bool>(
        platform::renameFile(platform::joinPath(folder_, game::kSetAside), liveName));
}

bool putBackThroughLink(const std::string& folder, const std::string& target) {
    const std::string setAside = platform::joinPath(folder, game::kSetAside);
    try {
        if (!platform::replaceContents(target, platform::readWholeFile(setAside)))
            return false;
    } catch (const platform::IoFailure&) {
        return false;
    }
    return platform::deleteFile(setAside);
}

} // namespace tavrin::build
