#include "build/Recovery.h"

#include "build/ConfigFormat.h"
#include "build/ConfigPatch.h"
#include "build/Configuration.h"
#include "build/OwnedNames.h"
#include "build/ServerLines.h"
#include "build/SwapJournal.h"
#include "common/Lines.h"
#include "game/GamePaths.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

#include <ctime>
#include <optional>

namespace tavrin::build {

namespace {

void writeWhole(const std::string& path, std::string_view bytes) {
    platform::OutputFile file(path, platform::Creation::ReplaceOwn);
    file.write(bytes);
    file.close();
}

// The package a patched file names after its first anchor, if any.
std::optional<std::string> packageAfterAnchor(std::string_view bytes) {
    const std::vector<std::string_view> lines = common::splitLines(bytes);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != kAnchorLine)
            continue;
        const std::string_view next = lines[i + 1];
        if (next.substr(0, kEditPackages.size()) == kEditPackages)
            return std::string(next.substr(kEditPackages.size()));
        return std::nullopt;
    }
    return std::nullopt;
}

std::string patched(std::string_view users, const std::string& package) {
    ConfigPatcher patcher(package);
    std::string out;
    patcher.feed(users, out);
    patcher.finish(out);
    return out;
}

bool holds(const std::string& path, const Fingerprint& print) {
    return platform::fileExists(path) && !platform::isLinkOrSpecial(path) &&
           fingerprintOf(platform::readWholeFile(path)) == print;
}

// What of a build's journal names anything but the program's own: the live
// configuration's spelling, the dated copy's name and the package, each
// only ever one entry of the folder.
std::vector<std::string> unownedNames(const JournalEntry& entry) {
    std::vector<std::string> unowned;
    if (!isPlainName(entry.liveName) || !isConfigurationName(entry.liveName))
        unowned.push_back(entry.liveName);
    if (entry.backup && !isBackupNameOf(*entry.backup, game::kConfigurationSpelling))
        unowned.push_back(*entry.backup);
    if (!package::isValidPackageName(entry.package))
        unowned.push_back(entry.package);
    return unowned;
}

class Recoverer {
public:
    Recoverer(const std::string& folder, platform::LockedFile& journal, const BackupNamer& namer,
              const std::vector<std::string>& serverConfigurations)
        : folder_(folder), journal_(journal), namer_(namer),
          serverConfigurations_(serverConfigurations),
          setAside_(platform::joinPath(folder, game::kSetAside)),
          copy_(platform::joinPath(folder, game::kPatchedCopy)) {}

    Recovery run() {
        // An edit of the server's configuration cut short is finished first:
        // it holds the same lock and journal as a build, never at once.
        if (const SettledEdit edit = settleServerLinesEdit(journal_, serverConfigurations_)) {
            if (!edit.leftAlone.empty())
                leaveAlone(edit.leftAlone);
            return result_;
        }
        const std::vector<std::string> spellings =
            platform::existingNames(platform::joinPath(folder_, game::kConfiguration));
        if (spellings.size() > 1) {
            result_.kind = Recovery::Kind::ManySpellings;
            result_.files = spellings;
            return result_;
        }
        const std::string text = journal_.contents();
        const std::optional<JournalEntry> entry = parseJournal(text);
        if (entry) {
            if (const std::vector<std::string> unowned = unownedNames(*entry); !unowned.empty()) {
                leaveAlone(unowned);
                return result_;
            }
        }
        liveName_ = spellings.empty()
                        ? (entry ? entry->liveName : std::string(game::kConfigurationSpelling))
                        : spellings.front();
        result_.live = liveName_;
        live_ = platform::joinPath(folder_, liveName_);
        linked_ = platform::linkedFile(live_);
        if (!mayWorkHere(entry))
            return result_;

        if (entry) {
            result_.package = entry->package;
            result_.packageFiles = entry->packageFiles;
        }
        if (entry && entry->patched) {
            settle(*entry);
            // The tool may have been cut off while it wrote the package: a
            // NAME.u here is that build's, as the package step refuses a
            // name whose NAME.u exists, and it may be half written. Only
            // while a file the journal recorded in the package folder is
            // there, as they are until the user's file is back: else the
            // journal is not this folder's build's.
            if (!result_.blocksBuilding() && packageStands(*entry))
                platform::deleteFile(platform::joinPath(folder_, entry->package + ".u"));
        } else {
            // No journal, or one whose build never moved a file: a copy it
            // may have begun is ours when it wrote its entry down.
            if (entry)
                platform::deleteFile(copy_);
            // The tool was writing a configuration where there was none:
            // whatever it left may be cut short, and it writes it again.
            if (text == toolWritesConfigurationText())
                clearWhatTheToolLeft();
            if (result_.kind == Recovery::Kind::Nothing)
                settleWithoutJournal();
        }
        if (result_.blocksBuilding())
            return result_;
        journal_.replace({});
        return result_;
    }

private:
    void leaveAlone(std::vector<std::string> files) {
        result_.kind = Recovery::Kind::LeftAlone;
        result_.files = std::move(files);
    }

    // The set-aside file, the copy and the dated copy are files of the
    // folder, never links; a live link is written through only when it is
    // the owner's own arrangement: a link and the file it leads to of one
    // owner. Looked at only when there is something to settle.
    bool mayWorkHere(const std::optional<JournalEntry>& entry) {
        const bool moved = (entry && entry->patched) || platform::fileExists(setAside_);
        if (!moved)
            return true;
        std::vector<std::string> refused;
        if (entry) {
            for (const std::string_view name : {game::kSetAside, game::kPatchedCopy}) {
                if (platform::isLinkOrSpecial(platform::joinPath(folder_, name)))
                    refused.emplace_back(name);
            }
            if (entry->backup &&
                platform::isLinkOrSpecial(platform::joinPath(folder_, *entry->backup)))
                refused.push_back(*entry->backup);
        }
        if (!linked_.empty() && !platform::sameOwner(live_, linked_))
            refused.push_back(liveName_ + " -> " + linked_);
        if (refused.empty())
            return true;
        leaveAlone(std::move(refused));
        return false;
    }

    // A file the journal recorded in the package's folder (a medium or a
    // source, at its fixed place) still holds what was written, reached
    // through no link: the package folder beside this tool's folder is that
    // build's.
    bool packageStands(const JournalEntry& entry) const {
        const game::PackagePaths package(folderPartOf(folder_), entry.package);
        std::vector<std::string> places{package::logoPlace(), package::audioPlace()};
        for (const std::string_view name : package::sourceFileNames())
            places.push_back(package::sourcePlace(name));
        if (platform::isLinkOrSpecial(package.folder()))
            return false;
        for (const std::string& place : places) {
            const auto recorded = entry.packageFiles.find(place);
            const std::string path = platform::joinPath(package.folder(), place);
            if (recorded != entry.packageFiles.end() &&
                !platform::isLinkOrSpecial(std::string(folderPartOf(path))) &&
                holds(path, recorded->second))
                return true;
        }
        return false;
    }

    void settle(JournalEntry entry) {
        if (!entry.backup && platform::fileExists(setAside_) && platform::fileExists(live_)) {
            const std::string live = platform::readWholeFile(live_);
            if (fingerprintOf(live) == *entry.patched) {
                putBack(entry.users);
                if (!result_.blocksBuilding())
                    deleteCopy(entry);
                return;
            }
            if (fingerprintOf(live) == entry.users) {
                // The user's bytes are live already: a swap through a link
                // cut short before the linked file was written, or a put-back
                // cut short after. The file aside only repeats them.
                platform::deleteFile(setAside_);
                result_.kind = Recovery::Kind::PutBack;
                deleteCopy(entry);
                return;
            }
            // The game ran on our copy and changed it: its changes stay,
            // when the file aside is the user's the journal recorded.
            if (!holds(setAside_, entry.users)) {
                leaveAlone({std::string(game::kSetAside)});
                return;
            }
            // The kept file takes the live one's place as its owner's: when
            // this process cannot give it that owner, nothing is written.
            if (!platform::canKeepOwner(live_)) {
                leaveAlone({liveName_});
                return;
            }
            writeWhole(copy_, {});
            platform::keepOwnerAndMode(copy_, live_);
            writeWhole(copy_, withoutPackageLines(live, entry.package));
            entry.backup = freeBackupName();
            journal_.append(backupLine(*entry.backup));
        }
        if (entry.backup) {
            keepChanges(entry);
            return;
        }
        if (platform::fileExists(setAside_)) {
            putBack(entry.users);
            if (result_.blocksBuilding())
                return;
        }
        deleteCopy(entry);
    }

    // The copy that never went live, or was written through a link, holds
    // what the journal recorded: only then is it ours.
    void deleteCopy(const JournalEntry& entry) {
        if (entry.patched && holds(copy_, *entry.patched))
            platform::deleteFile(copy_);
    }

    // The user's file takes the live name again; a linked file takes its
    // bytes, and the link stays. Only the file the journal recorded.
    void putBack(const std::optional<Fingerprint>& users) {
        if (users && !holds(setAside_, *users)) {
            leaveAlone({std::string(game::kSetAside)});
            return;
        }
        result_.kind = Recovery::Kind::PutBack;
        if (!linked_.empty()) {
            putBackThroughLink(folder_, linked_);
            return;
        }
        platform::deleteFile(live_);
        platform::renameFile(setAside_, live_);
    }

    // The cleaned live file is complete in the copy before the journal names
    // the backup; from there on each step is found done or done again. The
    // copy takes the live file's place only while it is that file without
    // the build's line, or already is the live file.
    void keepChanges(const JournalEntry& entry) {
        const std::string backup = platform::joinPath(folder_, *entry.backup);
        if (platform::fileExists(setAside_) && !holds(setAside_, entry.users)) {
            leaveAlone({std::string(game::kSetAside)});
            return;
        }
        const std::string target = linked_.empty() ? live_ : linked_;
        if (platform::fileExists(copy_) && platform::fileExists(target)) {
            const std::string copy = platform::readWholeFile(copy_);
            const std::string live = platform::readWholeFile(target);
            if (copy != live && copy != withoutPackageLines(live, entry.package)) {
                leaveAlone({std::string(game::kPatchedCopy)});
                return;
            }
        }
        if (platform::fileExists(setAside_))
            platform::renameFile(setAside_, backup);
        if (platform::fileExists(copy_) && !linked_.empty()) {
            if (platform::replaceContents(linked_, platform::readWholeFile(copy_)))
                platform::deleteFile(copy_);
        } else if (platform::fileExists(copy_)) {
            platform::deleteFile(live_);
            platform::renameFile(copy_, live_);
        }
        result_.kind = Recovery::Kind::KeptChanges;
        result_.package = entry.package;
        result_.backup = *entry.backup;
    }

    // The journal says so, but whoever can write the folder can write that:
    // the file under the live name is deleted only while it is part or all
    // of the Default.ini the tool copies, which the tool writes again and of
    // which nothing is lost. Anything else, a link included, may be the
    // user's own configuration: it is kept under a dated name, and the tool
    // writes a new one in its place.
    void clearWhatTheToolLeft() {
        if (platform::existingNames(live_).empty())
            return;
        const std::string defaults = platform::joinPath(folder_, game::kDefaultConfiguration);
        if (!platform::isLinkOrSpecial(live_) && platform::fileExists(defaults) &&
            !platform::isLinkOrSpecial(defaults)) {
            const std::string left = platform::readWholeFile(live_);
            if (platform::readWholeFile(defaults).starts_with(left)) {
                platform::deleteFile(live_);
                return;
            }
        }
        const std::string backup = freeBackupName();
        if (!platform::renameFile(live_, platform::joinPath(folder_, backup))) {
            leaveAlone({liveName_});
            return;
        }
        result_.kind = Recovery::Kind::ToolsFileKept;
        result_.backup = backup;
    }

    std::string freeBackupName() const {
        const std::string first = namer_(liveName_);
        std::string name = first;
        // Any entry takes a name, a link to nothing included: the backup is
        // moved there, never through it.
        for (int n = 2; !platform::existingNames(platform::joinPath(folder_, name)).empty(); ++n) {
            const auto dot = first.rfind('.');
            const std::string stem = dot == std::string::npos ? first : first.substr(0, dot);
            const std::string extension = dot == std::string::npos ? "" : first.substr(dot);
            name = stem + "-" + std::to_string(n) + extension;
        }
        return name;
    }

    void settleWithoutJournal() {
        // A link or special file under the set-aside name is nothing a build
        // of ours leaves without a journal: it is neither moved nor read.
        if (platform::isLinkOrSpecial(setAside_)) {
            result_.kind = Recovery::Kind::UnknownSetAside;
            result_.files = {liveName_, std::string(game::kSetAside)};
            return;
        }
        if (platform::fileExists(setAside_)) {
            if (!platform::fileExists(live_)) {
                platform::renameFile(setAside_, live_);
                result_.kind = Recovery::Kind::PutBack;
                return;
            }
            const std::string live = platform::readWholeFile(live_);
            const std::string users = platform::readWholeFile(setAside_);
            if (live == patched(users, packageAfterAnchor(live).value_or(std::string()))) {
                putBack(std::nullopt);
            } else {
                result_.kind = Recovery::Kind::UnknownSetAside;
                result_.files = {liveName_, std::string(game::kSetAside)};
                return;
            }
        }
        if (platform::fileExists(copy_)) {
            result_.kind = Recovery::Kind::UnknownCopy;
            result_.files = {platform::existingName(copy_)};
        }
    }

    const std::string& folder_;
    platform::LockedFile& journal_;
    const BackupNamer& namer_;
    const std::vector<std::string>& serverConfigurations_;
    const std::string setAside_;
    const std::string copy_;
    std::string liveName_;
    std::string live_;
    // The file the live configuration links to, when it is a link.
    std::string linked_;
    Recovery result_;
};

} // namespace

std::string datedBackupName(const std::string& live) {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local);
    const auto dot = live.rfind('.');
    const std::string stem = dot == std::string::npos ? live : live.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : live.substr(dot);
    return stem + "-copia-" + stamp + extension;
}

Recovery recoverConfiguration(const std::string& folder, platform::LockedFile& journal,
                              const BackupNamer& namer,
                              const std::vector<std::string>& serverConfigurations) {
    return Recoverer(folder, journal, namer, serverConfigurations).run();
}

Recovery recoverAtStart(const std::string& folder, const BackupNamer& namer,
                        const std::vector<std::string>& serverConfigurations) {
    const std::string journalPath = platform::joinPath(folder, game::kJournal);
    if (!platform::fileExists(journalPath) &&
        !platform::fileExists(platform::joinPath(folder, game::kSetAside)))
        return {};
    platform::LockedFile journal(journalPath);
    if (!journal.held())
        return {};
    Recovery recovery = recoverConfiguration(folder, journal, namer, serverConfigurations);
    if (journal.contents().empty())
        journal.removeAndRelease();
    return recovery;
}

std::string withoutPackageLines(std::string_view bytes, const std::string& package) {
    const std::string ours = packageLine(package);
    std::string out;
    out.reserve(bytes.size());
    bool afterAnchor = false;
    std::size_t anchorEnd = 0;
    for (const common::Line& line : common::linesOf(bytes)) {
        if (afterAnchor && line.text == ours) {
            // An anchor that ended the file got a line end with the package line.
            if (line.end.empty())
                out.resize(anchorEnd);
            afterAnchor = false;
            continue;
        }
        anchorEnd = out.size() + line.text.size();
        afterAnchor = line.text == kAnchorLine;
        out += line.text;
        out += line.end;
    }
    return out;
}

} // namespace tavrin::build
