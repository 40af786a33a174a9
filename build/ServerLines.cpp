#include "build/ServerLines.h"

#include "build/Configuration.h"
#include "build/GameFolderClaim.h"
#include "build/OwnedNames.h"
#include "build/ServerLinesJournal.h"
#include "common/Ascii.h"
#include "common/Fingerprint.h"
#include "common/Lines.h"
#include "game/GamePaths.h"
#include "package/Workspace.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "platform/Process.h"

#include <algorithm>
#include <functional>

namespace tavrin::build {

namespace {

using common::equalsIgnoringCase;
using common::Fingerprint;
using common::fingerprintOf;
using common::startsWithIgnoringCase;

constexpr std::string_view kPackagesKey = "ServerPackages=";
constexpr std::string_view kActorsKey = "ServerActors=";
constexpr std::string_view kSplashNotify = ".SplashNotify";
constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";
constexpr std::string_view kUtf16LittleMark = "\xff\xfe";
constexpr std::string_view kUtf16BigMark = "\xfe\xff";
// Where the game stops reading a configuration.
constexpr char kEndOfFileByte = 26;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isSectionHeader(std::string_view line) {
    return trimmed(line).substr(0, 1) == "[";
}

// The value of a "Key=value" line when its key is `key` (with its "="), in
// any case, as the game reads keys.
std::optional<std::string_view> valueOf(std::string_view line, std::string_view key) {
    if (!startsWithIgnoringCase(line, key))
        return std::nullopt;
    return trimmed(line.substr(key.size()));
}

bool isServerLine(std::string_view line) {
    return valueOf(line, kPackagesKey) || valueOf(line, kActorsKey);
}

// The package a ServerActors= line spawns the SplashNotify of, if it does.
std::optional<std::string_view> splashPackage(std::string_view line) {
    const auto actor = valueOf(line, kActorsKey);
    if (!actor || actor->size() <= kSplashNotify.size())
        return std::nullopt;
    const std::string_view suffix = actor->substr(actor->size() - kSplashNotify.size());
    if (!equalsIgnoringCase(suffix, kSplashNotify))
        return std::nullopt;
    return actor->substr(0, actor->size() - kSplashNotify.size());
}

bool isPackageLineOf(std::string_view line, std::string_view package) {
    const auto value = valueOf(line, kPackagesKey);
    return value && equalsIgnoringCase(*value, package);
}

bool isActorLineOf(std::string_view line, std::string_view package) {
    const auto splash = splashPackage(line);
    return splash && equalsIgnoringCase(*splash, package);
}

// Where a section's lines are: [first, last) of `lines`, the header at
// first - 1.
struct SectionSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};

// Every [Engine.GameEngine] section, in order: the game reads sections of the
// same name as one.
std::vector<SectionSpan> findSections(const std::vector<common::Line>& lines) {
    std::vector<SectionSpan> sections;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!equalsIgnoringCase(trimmed(lines[i].text), kServerSection))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !isSectionHeader(lines[end].text))
            ++end;
        sections.push_back({i + 1, end});
        i = end - 1;
    }
    return sections;
}

bool inSections(const std::vector<SectionSpan>& sections, std::size_t line) {
    return std::any_of(sections.begin(), sections.end(), [line](const SectionSpan& section) {
        return line >= section.first && line < section.last;
    });
}

// The configuration's text as the edit reads it: 8-bit text as it is, after
// its UTF-8 mark if it has one; UTF-16LE's units each spelled as in UTF-8,
// a lone surrogate too (WTF-8), which gives back the very same units.
struct Decoded {
    std::string_view mark;
    std::string text;
};

StoredEncoding encodingOf(std::string_view bytes) {
    if (bytes.starts_with(kUtf16LittleMark))
        return bytes.size() % 2 == 0 ? StoredEncoding::Utf16LittleEndian
                                     : StoredEncoding::Utf16CutShort;
    if (bytes.starts_with(kUtf16BigMark))
        return StoredEncoding::Utf16BigEndian;
    // Text in UTF-16 has a zero in every other byte; 8-bit text has none.
    const std::string_view start = bytes.substr(0, 256);
    const auto zeros = std::count(start.begin(), start.end(), '\0');
    if (start.size() >= 8 && zeros * 3 >= static_cast<long>(start.size()))
        return StoredEncoding::Utf16WithoutMark;
    return StoredEncoding::EightBit;
}

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xc0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xe0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (point & 0x3f));
    }
}

Decoded decoded(std::string_view bytes, StoredEncoding encoding) {
    if (encoding != StoredEncoding::Utf16LittleEndian) {
        if (bytes.starts_with(kUtf8Mark))
            return {bytes.substr(0, kUtf8Mark.size()), std::string(bytes.substr(kUtf8Mark.size()))};
        return {{}, std::string(bytes)};
    }
    const std::string_view units = bytes.substr(kUtf16LittleMark.size());
    const auto unit = [&](std::size_t at) {
        return static_cast<char32_t>(static_cast<unsigned char>(units[at]) |
                                     (static_cast<unsigned char>(units[at + 1]) << 8));
    };
    std::string text;
    text.reserve(units.size() / 2);
    for (std::size_t at = 0; at + 1 < units.size(); at += 2) {
        const char32_t first = unit(at);
        if (first >= 0xd800 && first < 0xdc00 && at + 3 < units.size()) {
            const char32_t second = unit(at + 2);
            if (second >= 0xdc00 && second < 0xe000) {
                appendUtf8(text, 0x10000 + ((first - 0xd800) << 10) + (second - 0xdc00));
                at += 2;
                continue;
            }
        }
        appendUtf8(text, first);
    }
    return {bytes.substr(0, kUtf16LittleMark.size()), std::move(text)};
}

// The inverse of decoded(): the text stored as it was read.
std::string encoded(const Decoded& text, StoredEncoding encoding) {
    std::string out(text.mark);
    if (encoding != StoredEncoding::Utf16LittleEndian)
        return out + text.text;
    const auto putUnit = [&out](char32_t unit) {
        out += static_cast<char>(unit & 0xff);
        out += static_cast<char>(unit >> 8);
    };
    const std::string_view bytes = text.text;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const std::size_t follow = lead < 0x80 ? 0 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : 3;
        char32_t point = follow == 0   ? lead
                         : follow == 1 ? lead & 0x1f
                         : follow == 2 ? lead & 0x0f
                                       : lead & 0x07;
        for (std::size_t i = 1; i <= follow && at + i < bytes.size(); ++i)
            point = (point << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3f);
        at += follow + 1;
        if (point >= 0x10000) {
            putUnit(0xd800 + ((point - 0x10000) >> 10));
            putUnit(0xdc00 + ((point - 0x10000) & 0x3ff));
        } else {
            putUnit(point);
        }
    }
    return out;
}

// What the game reads of a decoded text: up to a byte 26.
std::string_view readPart(std::string_view text) {
    return text.substr(0, text.find(kEndOfFileByte));
}

bool replaces(const std::vector<std::string>& replacing, std::string_view line,
              bool (*isLineOf)(std::string_view, std::string_view)) {
    return std::any_of(replacing.begin(), replacing.end(),
                       [&](const std::string& other) { return isLineOf(line, other); });
}

// The line end the file's own lines use, for lines added after a last line
// that has none.
std::string_view usualEnd(const std::vector<common::Line>& lines) {
    for (const common::Line& line : lines) {
        if (!line.end.empty())
            return line.end;
    }
    return "\r\n";
}

bool holds(const std::string& path, const Fingerprint& print) {
    return platform::fileExists(path) && !platform::isLinkOrSpecial(path) &&
           fingerprintOf(platform::readWholeFile(path)) == print;
}

// `first`, or the same with "-2", "-3"... before its extension: a name
// nothing in its folder has, under any case.
std::string freeName(const std::string& folder, const std::string& first) {
    const auto dot = first.rfind('.');
    const std::string stem = dot == std::string::npos ? first : first.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : first.substr(dot);
    std::string name = first;
    for (int n = 2; !platform::existingNames(platform::joinPath(folder, name)).empty(); ++n)
        name = stem + "-" + std::to_string(n) + extension;
    return name;
}

// A configuration that is a link stays one: the new text goes into the file
// it leads to, in one step, and the new file goes. Found done (the file holds
// something else than the old text) or done again by the next recovery.
bool finishThroughLink(const ServerLinesJournal& edit, const std::string& target) {
    if (!holds(target, edit.before)) {
        if (holds(edit.fresh, edit.after))
            platform::deleteFile(edit.fresh);
        return true;
    }
    if (!platform::replaceContents(target, platform::readWholeFile(edit.fresh)))
        return false;
    platform::deleteFile(edit.fresh);
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void writeNew(const std::string& path, std::string_view bytes) {
    platform::OutputFile file(path, platform::Creation::NewFile);
    file.write(bytes);
    file.close();
}

// The dated copy and the new file are the configuration's to its readers:
// its owner, its group and its permissions (a server's holds AdminPassword).
// They are given them while empty, so that no byte is ever readable by more.
void writeLike(const std::string& path, std::string_view bytes, const std::string& like) {
    writeNew(path, {});
    if (const platform::Status kept = platform::keepOwnerAndMode(path, like); !kept)
        throw platform::IoFailure(platform::IoFailure::Operation::Create, path,
                                  kept.failure().value_or(platform::ErrorKind::Other), 0);
    platform::OutputFile file(path, platform::Creation::ReplaceOwn);
    file.write(bytes);
    file.close();
}

// The new file takes the configuration's name; each step is found done or
// done again by the next recovery. Only a new file that holds the new text
// takes it, and only the old text is deleted for it.
bool finish(const ServerLinesJournal& edit) {
    if (!platform::fileExists(edit.fresh) || !holds(edit.fresh, edit.after))
        return true;
    if (const std::string target = platform::linkedFile(edit.live); !target.empty())
        return finishThroughLink(edit, target);
    if (platform::fileExists(edit.live)) {
        // A configuration that is neither the old one nor the new one was
        // written by someone else since: theirs stays, our new file goes.
        if (!holds(edit.live, edit.before)) {
            platform::deleteFile(edit.fresh);
            return true;
        }
        if (!platform::deleteFile(edit.live))
            return false;
    }
    return static_cast<bool>(platform::renameFile(edit.fresh, edit.live));
}

// The journal's names a recovery leaves alone: those the edit does not give,
// a configuration it was not started on, and any entry that is not a file of
// its own (a link, a device).
std::vector<std::string> leftAloneIn(const ServerLinesJournal& edit, const std::string& journalPath,
                                     const std::vector<std::string>& configurations) {
    std::vector<std::string> leftAlone;
    const auto leave = [&leftAlone](const std::string& path) {
        if (std::find(leftAlone.begin(), leftAlone.end(), path) == leftAlone.end())
            leftAlone.push_back(path);
    };
    // A configuration deleted on the way has no spelling on disk to tell.
    const std::string live = platform::resolvePath(edit.live);
    const auto same = [&live](const std::string& path) {
        return equalsIgnoringCase(platform::resolvePath(path), live);
    };
    bool known = !hasDotEntry(edit.live) &&
                 same(platform::joinPath(folderOf(journalPath), game::kConfiguration));
    for (const std::string& configuration : configurations)
        known = known || (!hasDotEntry(edit.live) && same(configuration));
    if (!known)
        leave(edit.live);
    for (const std::string& unowned : unownedNames(edit))
        leave(unowned);
    // A configuration linked to a file of the link's owner is the user's
    // arrangement, which the edit writes through; any other link is not.
    const std::string target = platform::linkedFile(edit.live);
    if (platform::isLinkOrSpecial(edit.live) &&
        (target.empty() || !platform::sameOwner(edit.live, target)))
        leave(edit.live);
    for (const std::string* path : {&edit.fresh, &edit.backup}) {
        if (platform::isLinkOrSpecial(*path))
            leave(*path);
    }
    return leftAlone;
}

} // namespace

ServerLinesText withServerLines(std::string_view bytes, const std::string& name,
                                const std::vector<std::string>& replacing) {
    ServerLinesText result;
    result.encoding = encodingOf(bytes);
    if (result.encoding != StoredEncoding::EightBit &&
        result.encoding != StoredEncoding::Utf16LittleEndian) {
        result.result = ServerLinesText::Result::UnknownEncoding;
        return result;
    }
    const Decoded stored = decoded(bytes, result.encoding);
    const std::string_view read = readPart(stored.text);
    const std::vector<common::Line> lines = common::linesOf(read);
    const std::vector<SectionSpan> sections = findSections(lines);
    if (sections.empty())
        return result;
    const SectionSpan& section = sections.front();
    const std::string packagesLine = std::string(kPackagesKey) + name;
    const std::string actorsLine = std::string(kActorsKey) + name + std::string(kSplashNotify);

    bool hasPackages = false;
    bool hasActors = false;
    for (const SectionSpan& each : sections) {
        for (std::size_t i = each.first; i < each.last; ++i) {
            hasPackages = hasPackages || isPackageLineOf(lines[i].text, name);
            hasActors = hasActors || isActorLineOf(lines[i].text, name);
            for (const std::string& other : replacing) {
                const bool there =
                    isPackageLineOf(lines[i].text, other) || isActorLineOf(lines[i].text, other);
                if (there && std::find(result.replaced.begin(), result.replaced.end(), other) ==
                                 result.replaced.end())
                    result.replaced.push_back(other);
            }
        }
    }
    if (hasPackages && hasActors && result.replaced.empty()) {
        result.result = ServerLinesText::Result::AlreadyThere;
        result.text = std::string(bytes);
        return result;
    }

    // Where the lines still missing go: after the first section's last
    // server line, else after its last line with something on it, else
    // right after the header.
    std::size_t after = section.first - 1;
    bool afterServerLine = false;
    for (std::size_t i = section.first; i < section.last; ++i) {
        if (isServerLine(lines[i].text)) {
            after = i;
            afterServerLine = true;
        } else if (!afterServerLine && !trimmed(lines[i].text).empty()) {
            after = i;
        }
    }

    Decoded edited{stored.mark, {}};
    std::string& out = edited.text;
    out.reserve(stored.text.size() + packagesLine.size() + actorsLine.size() + 4);
    const std::string_view fallbackEnd = usualEnd(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const common::Line& line = lines[i];
        const bool inSection = inSections(sections, i);
        bool copied = false;
        if (inSection && replaces(replacing, line.text, isPackageLineOf)) {
            if (!hasPackages) {
                out += packagesLine;
                out += line.end.empty() ? fallbackEnd : line.end;
                hasPackages = true;
            }
        } else if (inSection && replaces(replacing, line.text, isActorLineOf)) {
            if (!hasActors) {
                out += actorsLine;
                out += line.end.empty() ? fallbackEnd : line.end;
                hasActors = true;
            }
        } else {
            out += line.text;
            out += line.end;
            copied = true;
        }
        if (i != after || (hasPackages && hasActors))
            continue;
        // The replaced lines, if any, come later in the sections: the
        // missing lines go here only when none of them will stand in for
        // them.
        bool laterReplaced = false;
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            laterReplaced =
                laterReplaced ||
                (inSections(sections, j) &&
                 ((!hasPackages && replaces(replacing, lines[j].text, isPackageLineOf)) ||
                  (!hasActors && replaces(replacing, lines[j].text, isActorLineOf))));
        if (laterReplaced)
            continue;
        const std::string_view end = line.end.empty() ? fallbackEnd : line.end;
        if (copied && line.end.empty())
            out += end;
        if (!hasPackages) {
            out += packagesLine;
            out += end;
            hasPackages = true;
        }
        if (!hasActors) {
            out += actorsLine;
            out += end;
            hasActors = true;
        }
    }
    // What the game does not read, from a byte 26 on, stays as it is.
    out += std::string_view(stored.text).substr(read.size());
    result.result = ServerLinesText::Result::Changed;
    result.text = encoded(edited, result.encoding);
    return result;
}

std::vector<std::string> splashActorsIn(std::string_view bytes) {
    std::vector<std::string> found;
    const StoredEncoding encoding = encodingOf(bytes);
    if (encoding != StoredEncoding::EightBit && encoding != StoredEncoding::Utf16LittleEndian)
        return found;
    const Decoded stored = decoded(bytes, encoding);
    const std::vector<common::Line> lines = common::linesOf(readPart(stored.text));
    for (const SectionSpan& section : findSections(lines)) {
        for (std::size_t i = section.first; i < section.last; ++i) {
            const auto package = splashPackage(lines[i].text);
            if (!package || package->empty())
                continue;
            const bool known =
                std::any_of(found.begin(), found.end(), [&](const std::string& seen) {
                    return equalsIgnoringCase(seen, *package);
                });
            if (!known)
                found.emplace_back(*package);
        }
    }
    return found;
}

std::vector<std::string> serverConfigurationFiles(const game::Installation& game,
                                                  const std::string& home) {
    std::vector<std::string> files;
    const auto addFrom = [&files](const std::string& folder) {
        const Configuration configuration(folder);
        if (!configuration.exists())
            return;
        const std::string native = platform::resolvePath(configuration.live());
        const bool known = std::any_of(files.begin(), files.end(), [&](const std::string& seen) {
            return platform::resolvePath(seen) == native;
        });
        if (!known)
            files.push_back(configuration.live());
    };
    addFrom(game.layout().toolFolder());
    for (const std::string& folder : game::toolFolders(game.base()))
        addFrom(folder);
    const game::ServerConfigurations servers = game::serverConfigurations(game.layout(), home);
    if (!servers.perUser.empty()) {
        const std::string perUser = platform::joinPath(home, servers.perUser);
        const std::string spelled =
            platform::joinPath(folderOf(perUser), platform::existingName(perUser));
        if (std::find(files.begin(), files.end(), spelled) == files.end())
            files.push_back(spelled);
    }
    return files;
}

std::vector<std::string> otherLogos(const game::Installation& game,
                                    const std::string& configuration, const std::string& name) {
    std::vector<std::string> others;
    for (const std::string& package : splashActorsIn(platform::readWholeFile(configuration))) {
        if (!equalsIgnoringCase(package, name) &&
            platform::fileExists(game.paths().compiledPackage(package)))
            others.push_back(package);
    }
    return others;
}

namespace {

// The configuration as the edit reads it and its new text; nothing, with the
// outcome's result set, when there is nothing to write. Failures to read
// throw platform::IoFailure.
struct Reading {
    std::string live;    // the configuration as it is spelled on disk
    std::string spelled; // the same, without its folder
    std::string before;
    ServerLinesText edited;
};

std::optional<Reading> readForEdit(const ServerLinesRequest& request, ServerLinesOutcome& outcome) {
    using Result = ServerLinesOutcome::Result;
    const std::string folder = folderOf(request.configuration);
    const std::string spelled = platform::existingName(request.configuration);
    if (spelled.empty() || !platform::fileExists(request.configuration)) {
        outcome.result = Result::NoConfiguration;
        return std::nullopt;
    }
    Reading reading{platform::joinPath(folder, spelled), spelled, {}, {}};
    outcome.configuration = platform::resolvePath(reading.live);
    // A link to a file is written through, as a build writes through it; a
    // link to anything else, or another special file, is not ours to edit.
    if (platform::isLinkOrSpecial(reading.live) && platform::linkedFile(reading.live).empty()) {
        throw platform::IoFailure(platform::IoFailure::Operation::Open, reading.live,
                                  platform::ErrorKind::UnexpectedLink, 0);
    }
    // The new file would be the runner's: a file of another user's is left as
    // it is, before anything is written.
    if (!platform::canKeepOwner(reading.live)) {
        outcome.result = Result::OwnerNotKept;
        return std::nullopt;
    }
    reading.before = platform::readWholeFile(reading.live);
    reading.edited = withServerLines(reading.before, request.name, request.replacing);
    outcome.encoding = reading.edited.encoding;
    outcome.replaced = reading.edited.replaced;
    switch (reading.edited.result) {
    case ServerLinesText::Result::Changed:
        return reading;
    case ServerLinesText::Result::NoSection:
        outcome.result = Result::NoSection;
        break;
    case ServerLinesText::Result::AlreadyThere:
        outcome.result = Result::AlreadyThere;
        break;
    case ServerLinesText::Result::UnknownEncoding:
        outcome.result = Result::UnknownEncoding;
        break;
    }
    outcome.replaced.clear();
    return std::nullopt;
}

} // namespace

ServerLinesOutcome previewServerLines(const ServerLinesRequest& request) {
    ServerLinesOutcome outcome;
    outcome.configuration = platform::resolvePath(request.configuration);
    try {
        if (readForEdit(request, outcome))
            outcome.result = ServerLinesOutcome::Result::Added;
    } catch (const platform::IoFailure& failure) {
        outcome.result = ServerLinesOutcome::Result::IoFailed;
        outcome.ioFailure = failure;
    }
    return outcome;
}

ServerLinesOutcome addServerLines(const ServerLinesRequest& request, const BackupNamer& namer,
                                  const std::function<bool()>& stopRequested) {
    using Result = ServerLinesOutcome::Result;
    ServerLinesOutcome outcome;
    // Paths as the user's system writes them, for the words that name them.
    outcome.configuration = platform::resolvePath(request.configuration);
    const auto failed = [&outcome](const platform::IoFailure& failure) {
        outcome.result = Result::IoFailed;
        outcome.ioFailure = failure;
        return outcome;
    };

    // The builds' claim: no build swaps a configuration while the server's is
    // edited, and no second edit runs at once. An edit cut short may have
    // been begun on the files a server may read or on the one this edit is
    // asked for.
    ClaimRules rules;
    rules.settle = ClaimRules::Settle::WhenTheJournalSpeaks;
    rules.namer = namer;
    rules.moreConfigurations = {request.configuration};
    GameFolderClaim claim = claimGameFolder(request.game, rules);
    outcome.lockFolder = platform::resolvePath(claim.toolFolder);
    outcome.runningGame = claim.runningGame;
    outcome.recovery = claim.recovery;
    switch (claim.result) {
    case GameFolderClaim::Result::Claimed:
        break;
    case GameFolderClaim::Result::Busy:
        outcome.result = Result::Busy;
        return outcome;
    case GameFolderClaim::Result::GameRunning:
        outcome.result = Result::GameRunning;
        return outcome;
    case GameFolderClaim::Result::Blocked:
        outcome.result = Result::Blocked;
        return outcome;
    case GameFolderClaim::Result::IoFailed:
        return failed(*claim.ioFailure);
    }
    platform::LockedFile& journal = claim.journal();
    const std::vector<std::string>& knownConfigurations = claim.configurations;

    try {
        // A stop is looked at between the steps that take time with a large
        // file; once the journal says "ready" the edit only finishes.
        const auto stopped = [&stopRequested] { return stopRequested && stopRequested(); };
        const auto stopHere = [&] {
            settleServerLinesEdit(journal, knownConfigurations);
            outcome.result = Result::Stopped;
            outcome.replaced.clear();
            return outcome;
        };
        if (stopped())
            return stopHere();
        const std::optional<Reading> reading = readForEdit(request, outcome);
        if (stopped())
            return stopHere();
        if (!reading)
            return outcome;
        const std::string& live = reading->live;
        const std::string folder = folderOf(live);
        const std::string& before = reading->before;
        const ServerLinesText& edited = reading->edited;

        ServerLinesJournal edit;
        edit.live = live;
        edit.backup = platform::joinPath(folder, freeName(folder, namer(reading->spelled)));
        edit.fresh =
            platform::joinPath(folder, freeName(folder, reading->spelled + ".tavrin-nuevo"));
        edit.before = fingerprintOf(before);
        if (stopped())
            return stopHere();
        edit.after = fingerprintOf(edited.text);
        if (stopped())
            return stopHere();
        // Written down before either file is made: a crash before "ready"
        // takes back only files that hold what was written.
        journal.replace(serverLinesJournalText(edit));
        if (stopped())
            return stopHere();
        writeLike(edit.backup, before, live);
        if (stopped())
            return stopHere();
        writeLike(edit.fresh, edited.text, live);
        if (stopped())
            return stopHere();
        journal.append(serverLinesReadyLine());
        if (!finish(edit)) {
            // Left for the next start to finish, with the journal that says
            // how.
            return failed(platform::IoFailure(platform::IoFailure::Operation::Create, live,
                                              platform::ErrorKind::InUse, 0));
        }
        journal.replace({});
        outcome.backup = platform::resolvePath(edit.backup);
        outcome.result = Result::Added;
        return outcome;
    } catch (const platform::IoFailure& failure) {
        // What was begun goes unless the journal already says it is complete.
        try {
            if (const auto edit = parseServerLinesJournal(journal.contents());
                !edit || !edit->ready)
                settleServerLinesEdit(journal, knownConfigurations);
        } catch (const platform::IoFailure&) {
            // The next recovery settles it.
        }
        return failed(failure);
    }
}

SettledEdit settleServerLinesEdit(platform::LockedFile& journal,
                                  const std::vector<std::string>& configurations) {
    // Another's journal, or one cut short in its first line, before anything
    // of an edit was made: not ours to settle.
    const std::string text = journal.contents();
    SettledEdit settled;
    if (!isServerLinesJournal(text))
        return settled;
    settled.edit = true;
    const std::optional<ServerLinesJournal> edit = parseServerLinesJournal(text);
    if (edit) {
        settled.leftAlone = leftAloneIn(*edit, journal.path(), configurations);
        if (!settled.leftAlone.empty())
            return settled;
    }
    if (edit && edit->ready) {
        // A new file that does not hold the text written into it before
        // "ready" is not the edit's: it never takes the configuration's name.
        if (platform::fileExists(edit->fresh) && !holds(edit->fresh, edit->after)) {
            settled.leftAlone = {edit->fresh};
            return settled;
        }
        // Kept for the next recovery while the new file could not take the
        // configuration's name.
        if (finish(*edit))
            journal.replace({});
        return settled;
    }
    if (edit && holds(edit->fresh, edit->after))
        platform::deleteFile(edit->fresh);
    if (edit && holds(edit->backup, edit->before))
        platform::deleteFile(edit->backup);
    journal.replace({});
    return settled;
}

} // namespace tavrin::build
