#include "build/ServerLinesJournal.h"

#include "build/OwnedNames.h"
#include "common/JournalLines.h"

#include <algorithm>

namespace tavrin::build {

namespace {

using common::fingerprintText;
using common::parseFingerprint;

constexpr std::string_view kJournalHeader = "tavrin server lines 1";
constexpr std::string_view kJournalClosing = "end";
// Written once the copy and the new file are complete: from then on the edit
// is finished, never undone.
constexpr std::string_view kReady = "ready";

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

bool isServerLinesJournal(std::string_view text) {
    const std::vector<std::string_view> lines = common::completeLines(text);
    return !lines.empty() && lines[0] == kJournalHeader;
}

std::optional<ServerLinesJournal> parseServerLinesJournal(std::string_view text) {
    const std::vector<std::string_view> lines = common::completeLines(text);
    if (lines.size() < 7 || lines[0] != kJournalHeader || lines[6] != kJournalClosing)
        return std::nullopt;
    const auto field = [&](std::size_t at, std::string_view key) -> std::optional<std::string> {
        if (const auto value = common::keyedValue(lines[at], key))
            return std::string(*value);
        return std::nullopt;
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

std::vector<std::string> unownedNames(const ServerLinesJournal& edit) {
    std::vector<std::string> unowned;
    const std::string_view folder = folderPartOf(edit.live);
    const std::string_view liveName = lastEntryOf(edit.live);
    const bool liveOwned = !folder.empty() && !hasDotEntry(edit.live) && isPlainName(liveName);
    if (!liveOwned)
        unowned.push_back(edit.live);
    // The new file and the copy are made beside the configuration, by the
    // same folder's spelling.
    const auto beside = [&](const std::string& path,
                            bool (*named)(std::string_view, std::string_view)) {
        if (!liveOwned || hasDotEntry(path) || folderPartOf(path) != folder ||
            !named(lastEntryOf(path), liveName))
            unowned.push_back(path);
    };
    beside(edit.fresh, isFreshNameOf);
    beside(edit.backup, isBackupNameOf);
    return unowned;
}

} // namespace tavrin::build
