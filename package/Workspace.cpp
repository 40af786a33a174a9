#include "package/Workspace.h"

#include "package/Sources.h"
#include "platform/FileSystem.h"

namespace tavrin::package {

namespace {

bool isIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

// Creates and fills the tree once the checks have passed; the cursor moves as
// it goes, and a folder it cannot enter leaves the following steps where it is.
std::optional<CopyFailure> createAndFill(const game::PackagePaths& package,
                                         const PackageInputs& inputs, platform::Cursor& cursor) {
    // Media paths typed relative are taken from BASE, where the checks found them.
    const std::string image = cursor.path(inputs.imagePath);
    const std::string audio = cursor.path(inputs.audioPath);
    platform::createFolder(cursor.path(inputs.name));
    cursor.enter(inputs.name);
    platform::createFolder(cursor.path(game::kClasses));
    platform::createFolder(cursor.path(game::kSounds));
    platform::createFolder(cursor.path(game::kTextures));

    // Copies land in their own folder or nowhere.
    const auto copy = [&cursor](const std::string& from, const std::string& source,
                                const std::string& folder,
                                std::string_view to) -> std::optional<CopyFailure> {
        if (!cursor.enter(folder))
            return CopyFailure{from, platform::ErrorKind::NotFound};
        if (const platform::Status copied = platform::copyFile(source, cursor.path(to)); !copied)
            return CopyFailure{from, *copied.failure()};
        return std::nullopt;
    };
    if (auto failed = copy(inputs.imagePath, image, package.textures(), game::kLogo))
        return failed;
    if (inputs.withAudio)
        return copy(inputs.audioPath, audio, package.sounds(), game::kAudio);
    return std::nullopt;
}

} // namespace

bool isValidPackageName(std::string_view name) {
    if (name.empty() || name.size() > 63 || !isIdentifierStart(name.front()))
        return false;
    for (const char c : name) {
        if (!isIdentifierPart(c))
            return false;
    }
    return true;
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
    // The name becomes a folder, a file and a class qualifier: only an
    // identifier is safe in all three.
    else if (!isValidPackageName(inputs.name) ||
             platform::fileExists(game.compiledPackage(inputs.name)))
        outcome.problem = PrepareProblem::NameTaken;
    if (outcome.problem != PrepareProblem::None)
        return outcome;

    const game::PackagePaths package = game.package(inputs.name);
    if (auto failure = createAndFill(package, inputs, cursor)) {
        limpiar(package, cursor);
        outcome.problem = PrepareProblem::CopyFailed;
        outcome.copyFailure = std::move(failure);
        return outcome;
    }
    outcome.created = true;
    return outcome;
}

void limpiar(const game::PackagePaths& package, platform::Cursor& cursor) {
    if (cursor.enter(package.textures()))
        platform::deleteFile(cursor.path(game::kLogo));
    if (cursor.enter(package.sounds()))
        platform::deleteFile(cursor.path(game::kAudio));
    if (cursor.enter(package.classes())) {
        for (const std::string_view source : sourceFileNames())
            platform::deleteFile(cursor.path(source));
    }
    if (cursor.enter(package.folder())) {
        platform::removeFolder(cursor.path(game::kClasses));
        platform::removeFolder(cursor.path(game::kTextures));
        platform::removeFolder(cursor.path(game::kSounds));
    }
    if (cursor.enter(package.base()))
        platform::removeFolder(cursor.path(package.name()));
}

} // namespace tavrin::package
