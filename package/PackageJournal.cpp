#include "package/PackageJournal.h"

#include "common/JournalLines.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"

#include <algorithm>
#include <vector>

namespace tavrin::package {

namespace {

constexpr std::string_view kHeader = "tavrin package journal 1";

} // namespace

std::string announcedFileLine(const std::string& place, const Fingerprint& print) {
    return "file " + common::fingerprintText(print) + " " + place + "\n";
}

std::string compiledLine(const Fingerprint& print) {
    return "compiled " + common::fingerprintText(print) + "\n";
}

std::string placedLine() {
    return "placed\n";
}

std::string packageJournalText(const PackageRecord& record) {
    std::string text = std::string(kHeader) + "\nfolder " + record.name + "\n";
    for (const auto& [place, print] : record.files)
        text += announcedFileLine(place, print);
    for (const Fingerprint& print : record.compiled)
        text += compiledLine(print);
    if (record.placed)
        text += placedLine();
    return text;
}

std::optional<PackageRecord> parsePackageJournal(std::string_view text) {
    const std::vector<std::string_view> lines = common::completeLines(text);
    if (lines.size() < 2 || lines[0] != kHeader)
        return std::nullopt;
    const auto folder = common::keyedValue(lines[1], "folder");
    if (!folder)
        return std::nullopt;
    PackageRecord record;
    record.name = std::string(*folder);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (lines[i] == "placed") {
            record.placed = true;
            continue;
        }
        if (const auto compiled = common::keyedValue(lines[i], "compiled")) {
            if (const auto print = common::parseFingerprint(*compiled))
                record.compiled.push_back(*print);
            continue;
        }
        // "SIZE DIGEST PLACE"; a line that is not one is ignored.
        const auto file = common::keyedValue(lines[i], "file");
        if (!file)
            continue;
        const auto first = file->find(' ');
        const auto second = first == std::string_view::npos ? first : file->find(' ', first + 1);
        if (second == std::string_view::npos || second + 1 >= file->size())
            continue;
        if (const auto print = common::parseFingerprint(file->substr(0, second)))
            record.files.emplace(std::string(file->substr(second + 1)), *print);
    }
    return record;
}

bool isPackagePlace(std::string_view place) {
    if (place == logoPlace() || place == audioPlace())
        return true;
    for (const std::string_view source : sourceFileNames()) {
        if (place == sourcePlace(source))
            return true;
    }
    return false;
}

PackageJournal::PackageJournal(const std::string& systemFolder)
    : file_(platform::joinPath(systemFolder, kPackageJournal)) {}

PackageJournal::~PackageJournal() {
    try {
        if (held() && file_.contents().empty())
            file_.removeAndRelease();
    } catch (const platform::IoFailure&) {
        // An empty journal says nothing: the next start removes it.
    }
}

void PackageJournal::begin(const std::string& name) {
    if (held())
        file_.replace(packageJournalText({name, {}, {}, false}));
}

void PackageJournal::announce(const std::string& place, const Fingerprint& print) {
    if (held())
        file_.append(announcedFileLine(place, print));
}

void PackageJournal::announceCompiled(const Fingerprint& print) {
    if (held())
        file_.append(compiledLine(print));
}

void PackageJournal::announcePlaced() {
    if (held())
        file_.append(placedLine());
}

void PackageJournal::finish() {
    if (held())
        file_.removeAndRelease();
}

std::optional<std::string> recoverPackageFolder(const game::Installation& game) {
    const std::string path = platform::joinPath(game.paths().system(), kPackageJournal);
    if (platform::isLinkOrSpecial(path) || !platform::fileExists(path))
        return std::nullopt;
    platform::LockedFile journal(path);
    if (!journal.held())
        return std::nullopt;
    const std::string text = journal.contents();
    // A journal made and never written: its run made nothing.
    if (text.empty()) {
        journal.removeAndRelease();
        return std::nullopt;
    }
    // Anything else is not ours to act on, and the next package step writes
    // over it.
    const std::optional<PackageRecord> record = parsePackageJournal(text);
    if (!record || !isValidPackageName(record->name) || isReservedPackageName(record->name))
        return std::nullopt;
    platform::Cursor cursor(game.base());
    cleanUpAnnounced(game.package(record->name), cursor, record->files);
    if (!record->placed && !record->compiled.empty()) {
        for (const std::string& folder : game.configurationFolders()) {
            const std::string compiled =
                platform::joinPath(folder, game::compiledName(record->name));
            if (platform::isLinkOrSpecial(compiled) || !platform::fileExists(compiled))
                continue;
            try {
                const Fingerprint print = common::fingerprintOf(platform::readWholeFile(compiled));
                if (std::find(record->compiled.begin(), record->compiled.end(), print) !=
                    record->compiled.end())
                    platform::deleteFile(compiled);
            } catch (const platform::IoFailure&) {
                // Left as it is: only a file read whole is known for ours.
            }
        }
    }
    journal.removeAndRelease();
    return record->name;
}

} // namespace tavrin::package
