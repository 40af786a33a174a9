#include "build/SwapJournal.h"

#include "common/JournalLines.h"

#include <vector>

namespace tavrin::build {

namespace {

using common::fingerprintText;
using common::parseFingerprint;

constexpr std::string_view kHeader = "tavrin swap journal 1";
constexpr std::string_view kClosing = "end";

// "SIZE DIGEST PLACE"; a line that is not one is ignored.
void addPackageFile(JournalEntry& entry, std::string_view text) {
    const auto first = text.find(' ');
    const auto second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (second == std::string_view::npos || second + 1 >= text.size())
        return;
    if (const auto print = parseFingerprint(text.substr(0, second)))
        entry.packageFiles[std::string(text.substr(second + 1))] = *print;
}

} // namespace

std::string journalText(const JournalEntry& entry) {
    std::string text;
    text += kHeader;
    text += "\npackage " + entry.package;
    text += "\nlive " + entry.liveName;
    text += "\nusers " + fingerprintText(entry.users);
    text += "\n";
    text += kClosing;
    text += "\n";
    for (const auto& [place, print] : entry.packageFiles)
        text += "file " + fingerprintText(print) + " " + place + "\n";
    if (entry.patched)
        text += patchedLine(*entry.patched);
    if (entry.backup)
        text += backupLine(*entry.backup);
    return text;
}

std::string toolWritesConfigurationText() {
    return std::string(kHeader) + "\ntool writes the configuration\n";
}

std::string patchedLine(const Fingerprint& patched) {
    return "patched " + fingerprintText(patched) + "\n";
}

std::string backupLine(const std::string& backupName) {
    return "backup " + backupName + "\n";
}

std::optional<JournalEntry> parseJournal(std::string_view text) {
    const std::vector<std::string_view> lines = common::completeLines(text);
    if (lines.size() < 5 || lines[0] != kHeader || lines[4] != kClosing)
        return std::nullopt;
    const auto package = common::keyedValue(lines[1], "package");
    const auto live = common::keyedValue(lines[2], "live");
    const auto users = common::keyedValue(lines[3], "users");
    if (!package || !live || !users)
        return std::nullopt;
    JournalEntry entry;
    entry.package = std::string(*package);
    entry.liveName = std::string(*live);
    const auto usersPrint = parseFingerprint(*users);
    if (!usersPrint)
        return std::nullopt;
    entry.users = *usersPrint;
    // A later line cut short was never acted on: what it announces comes
    // after it is on disk.
    for (std::size_t i = 5; i < lines.size(); ++i) {
        if (const auto patched = common::keyedValue(lines[i], "patched"))
            entry.patched = parseFingerprint(*patched);
        else if (const auto backup = common::keyedValue(lines[i], "backup"))
            entry.backup = std::string(*backup);
        else if (const auto file = common::keyedValue(lines[i], "file"))
            addPackageFile(entry, *file);
    }
    return entry;
}

} // namespace tavrin::build
