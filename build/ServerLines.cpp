#include "build/ServerLines.h"

#include "build/Configuration.h"
#include "build/JournalLock.h"
#include "common/Ascii.h"
#include "common/Fingerprint.h"
#include "common/Lines.h"
#include "game/GamePaths.h"
#include "package/Workspace.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"

#include <algorithm>

namespace tavrin::build {

namespace {

using common::equalsIgnoringCase;
using common::Fingerprint;
using common::fingerprintOf;
using common::fingerprintText;
using common::parseFingerprint;
using common::startsWithIgnoringCase;

constexpr std::string_view kPackagesKey = "ServerPackages=";
constexpr std::string_view kActorsKey = "ServerActors=";
constexpr std::string_view kSplashNotify = ".SplashNotify";

// The journal of an edit, in the builds' journal file: a build's recovery
// never mistakes it for its own, whose first line differs.
constexpr std::string_view kJournalHeader = "tavrin server lines 1";
constexpr std::string_view kJournalClosing = "end";
// Written once the copy and the new file are complete: from then on the edit
// is finished, never undone.
constexpr std::string_view kReady = "ready";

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

// Where the section's lines are: [first, last) of `lines`, the header at
// first - 1; nothing when there is no such section.
struct SectionSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};

std::optional<SectionSpan> findSection(const std::vector<common::Line>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!equalsIgnoringCase(trimmed(lines[i].text), kServerSection))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !isSectionHeader(lines[end].text))
            ++end;
        return SectionSpan{i + 1, end};
    }
    return std::nullopt;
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

// The journal's lines; a last line without its end was cut short and counts
// for nothing.
std::vector<std::string_view> journalLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::optional<ServerLinesJournal> parseServerLinesJournal(std::string_view text) {
    const std::vector<std::string_view> lines = journalLines(text);
    if (lines.size() < 7 || lines[0] != kJournalHeader || lines[6] != kJournalClosing)
        return std::nullopt;
    const auto field = [&](std::size_t at, std::string_view key) -> std::optional<std::string> {
        const std::string_view line = lines[at];
        if (line.size() <= key.size() || line.substr(0, key.size()) != key ||
            line[key.size()] != ' ')
            return std::nullopt;
        return std::string(line.substr(key.size() + 1));
    };
    ServerLinesJournal edit;
    const auto live = field(1, "live");
    const auto fresh = field(2, "new");
    const auto backup = field(3, "backup");
    const auto before = field(4, "before");
    const auto after = field(5, "after");
    if (!live || !fresh || !backup || !before || !after)
        return std::nullopt;
    const auto beforePrint = parseFingerprint(*before);
    const auto afterPrint = parseFingerprint(*after);
    if (!beforePrint || !afterPrint)
        return std::nullopt;
    edit.live = *live;
    edit.fresh = *fresh;
    edit.backup = *backup;
    edit.before = *beforePrint;
    edit.after = *afterPrint;
    edit.ready = std::find(lines.begin() + 7, lines.end(), kReady) != lines.end();
    return edit;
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

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void writeNew(const std::string& path, std::string_view bytes) {
    platform::OutputFile file(path, platform::Creation::NewFile);
    file.write(bytes);
    file.close();
}

// The new file takes the configuration's name; each step is found done or
// done again by the next recovery.
bool finish(const ServerLinesJournal& edit) {
    if (!platform::fileExists(edit.fresh))
        return true;
    if (platform::fileExists(edit.live)) {
        // A configuration that is neither the old one nor the new one was
        // written by someone else since: theirs stays, our new file goes.
        if (!holds(edit.live, edit.before)) {
            if (holds(edit.fresh, edit.after))
                platform::deleteFile(edit.fresh);
            return true;
        }
        if (!platform::deleteFile(edit.live))
            return false;
    }
    return static_cast<bool>(platform::renameFile(edit.fresh, edit.live));
}

} // namespace

std::string serverLinesJournalText(const ServerLinesJournal& edit) {
    std::string text(kJournalHeader);
    text += "\nlive " + edit.live;
    text += "\nnew " + edit.fresh;
    text += "\nbackup " + edit.backup;
    text += "\nbefore " + fingerprintText(edit.before);
    text += "\nafter " + fingerprintText(edit.after);
    text += "\n";
    text += kJournalClosing;
    text += "\n";
    if (edit.ready)
        text += serverLinesReadyLine();
    return text;
}

std::string serverLinesReadyLine() {
    return std::string(kReady) + "\n";
}

ServerLinesText withServerLines(std::string_view bytes, const std::string& name,
                                const std::vector<std::string>& replacing) {
    const std::vector<common::Line> lines = common::linesOf(bytes);
    const std::optional<SectionSpan> section = findSection(lines);
    if (!section)
        return {};
    const std::string packagesLine = std::string(kPackagesKey) + name;
    const std::string actorsLine = std::string(kActorsKey) + name + std::string(kSplashNotify);

    bool hasPackages = false;
    bool hasActors = false;
    bool replacesAny = false;
    for (std::size_t i = section->first; i < section->last; ++i) {
        hasPackages = hasPackages || isPackageLineOf(lines[i].text, name);
        hasActors = hasActors || isActorLineOf(lines[i].text, name);
        replacesAny = replacesAny || replaces(replacing, lines[i].text, isPackageLineOf) ||
                      replaces(replacing, lines[i].text, isActorLineOf);
    }
    if (hasPackages && hasActors && !replacesAny)
        return {ServerLinesText::Result::AlreadyThere, std::string(bytes)};

    // Where the lines still missing go: after the section's last server
    // line, else after its last line with something on it, else right after
    // the header.
    std::size_t after = section->first - 1;
    bool afterServerLine = false;
    for (std::size_t i = section->first; i < section->last; ++i) {
        if (isServerLine(lines[i].text)) {
            after = i;
            afterServerLine = true;
        } else if (!afterServerLine && !trimmed(lines[i].text).empty()) {
            after = i;
        }
    }

    std::string out;
    out.reserve(bytes.size() + packagesLine.size() + actorsLine.size() + 4);
    const std::string_view fallbackEnd = usualEnd(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const common::Line& line = lines[i];
        const bool inSection = i >= section->first && i < section->last;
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
        // The replaced lines, if any, come later in the section: the missing
        // lines go here only when none of them will stand in for them.
        bool laterReplaced = false;
        for (std::size_t j = i + 1; j < section->last; ++j)
            laterReplaced = laterReplaced ||
                            (!hasPackages && replaces(replacing, lines[j].text, isPackageLineOf)) ||
                            (!hasActors && replaces(replacing, lines[j].text, isActorLineOf));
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
    return {ServerLinesText::Result::Changed, std::move(out)};
}

std::vector<std::string> splashActorsIn(std::string_view bytes) {
    const std::vector<common::Line> lines = common::linesOf(bytes);
    std::vector<std::string> found;
    const std::optional<SectionSpan> section = findSection(lines);
    if (!section)
        return found;
    for (std::size_t i = section->first; i < section->last; ++i) {
        const auto package = splashPackage(lines[i].text);
        if (!package || package->empty())
            continue;
        const bool known = std::any_of(found.begin(), found.end(), [&](const std::string& seen) {
            return equalsIgnoringCase(seen, *package);
        });
        if (!known)
            found.emplace_back(*package);
    }
    return found;
}

std::vector<std::string> serverConfigurationFiles(const game::Installation& game,
                                                  const std::string& home) {
    std::vector<std::string> files;
    const Configuration tools(game.layout().toolFolder());
    if (tools.exists())
        files.push_back(tools.live());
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

    // The builds' lock: no build swaps a configuration while the server's is
    // edited, and no second edit runs at once.
    const std::string toolFolder = request.game.layout().toolFolder();
    outcome.lockFolder = platform::resolvePath(toolFolder);
    JournalLock lock(toolFolder);
    if (lock.busy()) {
        outcome.result = Result::Busy;
        return outcome;
    }
    if (const std::optional<platform::IoFailure> failure = lock.failure())
        return failed(*failure);
    platform::LockedFile& journal = lock.journal();

    // A server running from the game folder writes its configuration back
    // when it exits: lines added meanwhile would be lost, and so would a
    // recovery's work.
    outcome.runningGame = findRunningGame(request.game);
    if (outcome.runningGame.running()) {
        outcome.result = Result::GameRunning;
        return outcome;
    }

    try {
        if (!journal.contents().empty()) {
            outcome.recovery = recoverConfiguration(toolFolder, journal, namer);
            if (outcome.recovery.blocksBuilding()) {
                outcome.result = Result::Blocked;
                return outcome;
            }
        }

        const std::string folder = folderOf(request.configuration);
        const std::string spelled = platform::existingName(request.configuration);
        if (spelled.empty() || !platform::fileExists(request.configuration)) {
            outcome.result = Result::NoConfiguration;
            return outcome;
        }
        const std::string live = platform::joinPath(folder, spelled);
        outcome.configuration = platform::resolvePath(live);
        // The configuration is replaced by name, never written through: a
        // link there is the user's arrangement, left as it is.
        if (platform::isLinkOrSpecial(live)) {
            return failed(platform::IoFailure(platform::IoFailure::Operation::Open, live,
                                              platform::ErrorKind::UnexpectedLink, 0));
        }
        // A stop is looked at between the steps that take time with a large
        // file; once the journal says "ready" the edit only finishes.
        const auto stopped = [&stopRequested] { return stopRequested && stopRequested(); };
        const auto stopHere = [&] {
            settleServerLinesEdit(journal);
            outcome.result = Result::Stopped;
            return outcome;
        };
        if (stopped())
            return stopHere();
        const std::string before = platform::readWholeFile(live);
        if (stopped())
            return stopHere();
        ServerLinesText edited = withServerLines(before, request.name, request.replacing);
        if (stopped())
            return stopHere();
        if (edited.result == ServerLinesText::Result::NoSection) {
            outcome.result = Result::NoSection;
            return outcome;
        }
        if (edited.result == ServerLinesText::Result::AlreadyThere) {
            outcome.result = Result::AlreadyThere;
            return outcome;
        }
        // Only a replacement needs the file's lines: splitting a large file
        // is time a stop would otherwise wait through.
        const std::vector<common::Line> lines =
            request.replacing.empty() ? std::vector<common::Line>{} : common::linesOf(before);
        for (const std::string& other : request.replacing) {
            const bool there =
                std::any_of(lines.begin(), lines.end(), [&](const common::Line& line) {
                    return isActorLineOf(line.text, other) || isPackageLineOf(line.text, other);
                });
            if (there)
                outcome.replaced.push_back(other);
        }
        if (stopped())
            return stopHere();

        ServerLinesJournal edit;
        edit.live = live;
        edit.backup = platform::joinPath(folder, freeName(folder, namer(spelled)));
        edit.fresh = platform::joinPath(folder, freeName(folder, spelled + ".tavrin-nuevo"));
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
        writeNew(edit.backup, before);
        if (stopped())
            return stopHere();
        writeNew(edit.fresh, edited.text);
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
                settleServerLinesEdit(journal);
        } catch (const platform::IoFailure&) {
            // The next recovery settles it.
        }
        return failed(failure);
    }
}

bool settleServerLinesEdit(platform::LockedFile& journal) {
    // Another's journal, or one cut short in its first line, before anything
    // of an edit was made: not ours to settle.
    const std::string text = journal.contents();
    const std::vector<std::string_view> lines = journalLines(text);
    if (lines.empty() || lines[0] != kJournalHeader)
        return false;
    const std::optional<ServerLinesJournal> edit = parseServerLinesJournal(text);
    if (edit && edit->ready) {
        // Kept for the next recovery while the new file could not take the
        // configuration's name.
        if (finish(*edit))
            journal.replace({});
        return true;
    }
    if (edit && holds(edit->fresh, edit->after))
        platform::deleteFile(edit->fresh);
    if (edit && holds(edit->backup, edit->before))
        platform::deleteFile(edit->backup);
    journal.replace({});
    return true;
}

std::string freePackageName(const game::GamePaths& game, const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    const std::string stem = name.substr(0, digits);
    int first = 2;
    if (digits < name.size() && name.size() - digits < 9)
        first = std::stoi(name.substr(digits)) + 1;
    for (int n = std::max(first, 2); n < first + 1000; ++n) {
        const std::string candidate = stem + std::to_string(n);
        if (!package::isValidPackageName(candidate))
            return {};
        if (package::nameProblem(game, candidate) == package::PrepareProblem::None)
            return candidate;
    }
    return {};
}

std::optional<std::string> newVersionName(const game::GamePaths& game, const std::string& name) {
    if (!package::isValidPackageName(name) || !platform::fileExists(game.compiledPackage(name)))
        return std::nullopt;
    return freePackageName(game, name);
}

} // namespace tavrin::build
