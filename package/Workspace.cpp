#include "package/Workspace.h"

#include "common/Ascii.h"
#include "game/GameLayout.h"
#include "package/Sources.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/NewFile.h"

#include <algorithm>

namespace tavrin::package {

namespace {

bool isIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Fills the package folder just made; the cursor moves as it goes, and a folder it cannot enter
// leaves the following steps where it is.
std::optional<CopyFailure> createAndFill(const game::PackagePaths& package,
                                         const PackageInputs& inputs, platform::Cursor& cursor,
                                         WrittenFiles& written, PackageJournal* journal) {
    // Media paths typed relative are taken from BASE, where the checks found them.
    const std::string image = cursor.path(inputs.imagePath);
    const std::string audio = cursor.path(inputs.audioPath);
    cursor.enter(inputs.name);
    platform::createFolder(cursor.path(game::kClasses));
    platform::createFolder(cursor.path(game::kSounds));
    platform::createFolder(cursor.path(game::kTextures));

    // Copies land in their own folder or nowhere, whole or not at all, and
    // what they are about to hold is in the journal before they are begun.
    const auto copy = [&cursor, &written,
                       journal](const std::string& from, const std::string& source,
                                const std::string& folder, std::string_view to,
                                const std::string& place) -> std::optional<CopyFailure> {
        if (!cursor.enter(folder))
            return CopyFailure{from, platform::ErrorKind::NotFound};
        const std::string target = cursor.path(to);
        try {
            const std::string bytes = platform::readWholeFile(source);
            const common::Fingerprint print = common::fingerprintOf(bytes);
            if (journal)
                journal->announce(place, print);
            platform::writeNewFile(target, bytes);
            written[place] = print;
        } catch (const platform::IoFailure& failure) {
            return CopyFailure{from, failure.kind()};
        }
        return std::nullopt;
    };
    if (auto failed = copy(inputs.imagePath, image, package.textures(), game::kLogo, logoPlace()))
        return failed;
    if (inputs.withAudio)
        return copy(inputs.audioPath, audio, package.sounds(), game::kAudio, audioPlace());
    return std::nullopt;
}

// Deletes `path` when it is a regular file that still holds one of the
// versions announced for `place`; the temporary a whole write of it went
// through goes whatever it holds, as only we write there.
void deleteIfOurs(const std::string& path, const std::string& place,
                  const AnnouncedFiles& announced) {
    const auto [first, last] = announced.equal_range(place);
    if (first == last)
        return;
    platform::removeLeftoverTemporary(path);
    if (platform::isLinkOrSpecial(path) || !platform::fileExists(path))
        return;
    try {
        const common::Fingerprint print = common::fingerprintOf(platform::readWholeFile(path));
        for (auto version = first; version != last; ++version) {
            if (version->second == print) {
                platform::deleteFile(path);
                return;
            }
        }
    } catch (const platform::IoFailure&) {
        return;
    }
}

} // namespace

std::string logoPlace() {
    return std::string(game::kTextures) + "\\" + std::string(game::kLogo);
}

std::string audioPlace() {
    return std::string(game::kSounds) + "\\" + std::string(game::kAudio);
}

std::string sourcePlace(std::string_view fileName) {
    return std::string(game::kClasses) + "\\" + std::string(fileName);
}

bool isReservedPackageName(std::string_view name) {
    // The folders a standard installation has beside the package's, and the
    // names Windows keeps for devices whatever folder they are in.
    static constexpr std::string_view kReserved[] = {
        "System", "System64", "Maps", "Textures", "Sounds", "Music", "Help", "Logs", "Web",
        "Save",   "Cache",    "CON",  "PRN",      "AUX",    "NUL",   "COM1", "COM2", "COM3",
        "COM4",   "COM5",     "COM6", "COM7",     "COM8",   "COM9",  "LPT1", "LPT2", "LPT3",
        "LPT4",   "LPT5",     "LPT6", "LPT7",     "LPT8",   "LPT9"};
    for (const std::string_view reserved : kReserved) {
        if (common::equalsIgnoringCase(name, reserved))
            return true;
    }
    // And every folder a native tool of some layout lives in (SystemARM64...).
    for (const std::string_view tool : game::kNativeTools) {
        if (common::equalsIgnoringCase(name, tool.substr(0, tool.find('\\'))))
            return true;
    }
    return false;
}

bool isValidPackageName(std::string_view name) {
    if (name.empty() || name.size() > 63 || !isIdentifierStart(name.front()))
        return false;
    for (const char c : name) {
        if (!isIdentifierPart(c))
            return false;
    }
    return true;
}

PrepareProblem nameProblem(const game::GamePaths& game, const std::string& name) {
    // The name becomes a folder, a file and a class qualifier: only an
    // identifier is safe in all three.
    if (!isValidPackageName(name))
        return PrepareProblem::NameTaken;
    // Before NAME.u is looked for: on Windows a device's name is there
    // whatever follows it.
    if (isReservedPackageName(name))
        return PrepareProblem::ReservedName;
    if (platform::fileExists(game.compiledPackage(name)))
        return PrepareProblem::NameTaken;
    // The folder is made by the package step or not at all: one that is
    // there already holds the user's files, which the clean-up must never
    // take for ours.
    if (!platform::existingNames(platform::joinPath(game.base(), name)).empty())
        return PrepareProblem::FolderExists;
    return PrepareProblem::None;
}

PrepareOutcome prepare(const game::GamePaths& game, const PackageInputs& inputs,
                       platform::Cursor& cursor) {
    PrepareOutcome outcome;
    cursor.enter(game.base());

    if (inputs.name.empty())
        outcome.problem = PrepareProblem::NoName;
    else if (!platform::fileExists(cursor.path(inputs.imagePath)))
        outcome.problem = PrepareProblem::NoPicture;
    else if (inputs.withAudio && !platform::fileExists(cursor.path(inputs.audioPath)))
        outcome.problem = PrepareProblem::NoSound;
    else
        outcome.problem = nameProblem(game, inputs.name);
    if (outcome.problem != PrepareProblem::None)
        return outcome;

    // The journal names the folder before it is made, so that a run killed
    // from here on leaves nothing the next start does not take away again.
    // Another run holding it, or a System folder it cannot be made in, leaves
    // the package without one, as a package was always made.
    auto journal = std::make_shared<PackageJournal>(game.system());
    try {
        journal->begin(inputs.name);
    } catch (const platform::IoFailure&) {
        journal->finish();
    }

    // Made here, or the reason it cannot be: one that appeared meanwhile is
    // the user's, and a game folder that cannot be written in is not one
    // where nothing exists.
    if (const platform::Status made = platform::makeFolder(cursor.path(inputs.name)); !made) {
        journal->finish();
        if (made.failure() == platform::ErrorKind::AlreadyExists) {
            outcome.problem = PrepareProblem::FolderExists;
        } else {
            outcome.problem = PrepareProblem::CopyFailed;
            outcome.copyFailure = CopyFailure{inputs.imagePath, *made.failure()};
        }
        return outcome;
    }
    const game::PackagePaths package = game.package(inputs.name);
    if (auto failure = createAndFill(package, inputs, cursor, outcome.written, journal.get())) {
        limpiar(package, cursor, outcome.written, journal.get());
        outcome.written.clear();
        outcome.problem = PrepareProblem::CopyFailed;
        outcome.copyFailure = std::move(failure);
        return outcome;
    }
    outcome.created = true;
    if (journal->held())
        outcome.journal = std::move(journal);
    return outcome;
}

void limpiar(const game::PackagePaths& package, platform::Cursor& cursor,
             const WrittenFiles& written, PackageJournal* journal) {
    cleanUpAnnounced(package, cursor, AnnouncedFiles(written.begin(), written.end()));
    if (journal)
        journal->finish();
}

void cleanUpAnnounced(const game::PackagePaths& package, platform::Cursor& cursor,
                      const AnnouncedFiles& announced) {
    // A link where one of our folders was made leads to someone else's.
    const auto enterOwn = [&cursor](const std::string& folder) {
        return !platform::isLinkOrSpecial(folder) && cursor.enter(folder);
    };
    if (platform::isLinkOrSpecial(package.folder())) {
        cursor.enter(package.base());
        return;
    }
    if (enterOwn(package.textures()))
        deleteIfOurs(cursor.path(game::kLogo), logoPlace(), announced);
    if (enterOwn(package.sounds()))
        deleteIfOurs(cursor.path(game::kAudio), audioPlace(), announced);
    if (enterOwn(package.classes())) {
        for (const std::string_view source : sourceFileNames())
            deleteIfOurs(cursor.path(source), sourcePlace(source), announced);
    }
    if (cursor.enter(package.folder())) {
        platform::removeFolder(cursor.path(game::kClasses));
        platform::removeFolder(cursor.path(game::kTextures));
        platform::removeFolder(cursor.path(game::kSounds));
    }
    if (cursor.enter(package.base()))
        platform::removeFolder(cursor.path(package.name()));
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
        if (!isValidPackageName(candidate))
            return {};
        if (nameProblem(game, candidate) == PrepareProblem::None)
            return candidate;
    }
    return {};
}

std::optional<std::string> newVersionName(const game::GamePaths& game, const std::string& name) {
    if (!isValidPackageName(name) || !platform::fileExists(game.compiledPackage(name)))
        return std::nullopt;
    return freePackageName(game, name);
}

} // namespace tavrin::package
