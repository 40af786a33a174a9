#include "build/Redirect.h"

#include "build/GameFolderClaim.h"
#include "build/ToolLog.h"
#include "common/Ascii.h"
#include "game/GamePaths.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"

#include <chrono>
#include <cstdint>

namespace tavrin::build {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kUzExtension = ".uz";

std::int32_t littleEndian32(std::string_view bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

// The engine's compact index: a sign and six bits in the first byte, seven
// more in each following one while the top bit says so.
std::optional<std::int64_t> compactIndex(std::string_view bytes, std::size_t& at) {
    if (at >= bytes.size())
        return std::nullopt;
    const auto first = static_cast<unsigned char>(bytes[at++]);
    std::int64_t value = first & 0x3F;
    bool more = (first & 0x40) != 0;
    for (int shift = 6; more && shift <= 27; shift += 7) {
        if (at >= bytes.size())
            return std::nullopt;
        const auto next = static_cast<unsigned char>(bytes[at++]);
        value |= static_cast<std::int64_t>(next & 0x7F) << shift;
        more = (next & 0x80) != 0;
    }
    if (more)
        return std::nullopt;
    return (first & 0x80) != 0 ? -value : value;
}

} // namespace

std::string redirectFile(const game::Installation& game, std::string_view name) {
    return game.paths().compiledPackage(name) + std::string(kUzExtension);
}

std::vector<std::string> compressWords(const game::Installation& game, std::string_view name) {
    if (!game.layout().native())
        return {"compress", game::compiledName(name)};
    return {"compress", platform::absolutePath(game.paths().compiledPackage(name))};
}

bool hasRedirectHeader(std::string_view bytes, std::string_view fileName) {
    if (bytes.size() < 4)
        return false;
    const std::int32_t signature = littleEndian32(bytes);
    if (signature != kUzSignature && signature != kUzSignatureLater)
        return false;
    std::size_t at = 4;
    const std::optional<std::int64_t> length = compactIndex(bytes, at);
    if (!length || *length == 0)
        return false;
    std::string stored;
    if (*length > 0) {
        const auto size = static_cast<std::size_t>(*length);
        if (bytes.size() - at < size || bytes[at + size - 1] != '\0')
            return false;
        stored = bytes.substr(at, size - 1);
    } else {
        // A name in UTF-16: the game's names are ASCII, one byte in two.
        const auto size = static_cast<std::size_t>(-*length);
        if ((bytes.size() - at) / 2 < size)
            return false;
        for (std::size_t i = 0; i + 1 < size; ++i)
            stored += bytes[at + 2 * i];
    }
    // The tool may keep the path it was given before the name.
    if (stored.size() < fileName.size())
        return false;
    const std::string_view last = std::string_view(stored).substr(stored.size() - fileName.size());
    if (!common::equalsIgnoringCase(last, fileName))
        return false;
    if (stored.size() == fileName.size())
        return true;
    const char before = stored[stored.size() - fileName.size() - 1];
    return before == '/' || before == '\\';
}

RedirectOutcome makeRedirectFile(const game::Installation& game, std::string_view name, Tool& tool,
                                 const WaitHooks& hooks) {
    RedirectOutcome outcome;
    outcome.file = redirectFile(game, name);
    if (!platform::fileExists(game.paths().compiledPackage(name))) {
        outcome.result = RedirectOutcome::Result::NoPackage;
        return outcome;
    }
    // The tool overwrites without asking; a .uz already there is the user's.
    if (platform::fileExists(outcome.file) || !platform::existingName(outcome.file).empty()) {
        outcome.result = RedirectOutcome::Result::AlreadyThere;
        return outcome;
    }

    // The tool reads the configuration a build may be swapping, and a game
    // running from the folder may hold the package open.
    const GameFolderClaim claim = claimGameFolder(game);
    outcome.lockFolder = platform::resolvePath(claim.toolFolder);
    outcome.runningGame = claim.runningGame;
    outcome.recovery = claim.recovery;
    outcome.ioFailure = claim.ioFailure;
    switch (claim.result) {
    case GameFolderClaim::Result::Claimed:
        break;
    case GameFolderClaim::Result::Busy:
        outcome.result = RedirectOutcome::Result::Busy;
        return outcome;
    case GameFolderClaim::Result::GameRunning:
        outcome.result = RedirectOutcome::Result::GameRunning;
        return outcome;
    case GameFolderClaim::Result::Blocked:
        outcome.result = RedirectOutcome::Result::Blocked;
        return outcome;
    case GameFolderClaim::Result::IoFailed:
        outcome.result = RedirectOutcome::Result::IoFailed;
        return outcome;
    }

    const std::string& toolFolder = claim.toolFolder;
    const ToolLogMark logBefore = markToolLog(toolFolder);
    const bool started = tool.start(compressWords(game, name));
    if (!started)
        outcome.startFailure = tool.startFailure();
    const bool ended = waitForToolEnd(tool, hooks);
    outcome.toolExitCode = tool.exitCode();

    bool made = false;
    if (ended && platform::fileExists(outcome.file)) {
        try {
            made =
                hasRedirectHeader(platform::readWholeFile(outcome.file), game::compiledName(name));
        } catch (const platform::IoFailure&) {
            made = false;
        }
    }
    if (made) {
        outcome.result = RedirectOutcome::Result::Made;
        return outcome;
    }
    // Whatever the tool left of it is its own: there was none before.
    platform::deleteFile(outcome.file);
    if (!ended) {
        outcome.result = RedirectOutcome::Result::Stopped;
        return outcome;
    }
    if (started)
        outcome.toolErrors = toolErrorLines(toolFolder, logBefore);
    outcome.result = RedirectOutcome::Result::NotMade;
    return outcome;
}

} // namespace tavrin::build
