#include "package/Sources.h"

#include "game/GamePaths.h"
#include "package/PackageJournal.h"
#include "package/SourceTemplates.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/NewFile.h"

#include <span>
#include <string_view>

namespace tavrin::package {

namespace {

struct Choices {
    bool withAudio = false;
    int tamanoLogo = 0;
};

bool holds(Condition condition, const Choices& choices) {
    switch (condition) {
    case Condition::Always:
        return true;
    case Condition::WithAudio:
        return choices.withAudio;
    case Condition::Size64:
        return choices.tamanoLogo == 64;
    case Condition::Size128:
        return choices.tamanoLogo == 128;
    case Condition::OtherSize:
        return choices.tamanoLogo != 64 && choices.tamanoLogo != 128;
    }
    return false;
}

std::string render(std::span<const TemplateRow> rows, const std::string& name,
                   const Choices& choices) {
    std::string text;
    for (const TemplateRow& row : rows) {
        if (!holds(row.when, choices))
            continue;
        text += row.beforeName;
        if (row.namesPackage) {
            text += name;
            text += row.afterName;
        }
        text += "\r\n";
    }
    return text;
}

constexpr std::string_view kSplash = "splash.uc";
constexpr std::string_view kSplashHudMutator = "SplashHUDMutator.uc";
constexpr std::string_view kSplashNotify = "SplashNotify.uc";

void writeSource(platform::Cursor& cursor, const game::PackagePaths& package,
                 std::string_view fileName, std::string_view text) {
    // Written into the package's Classes folder or nowhere: never into the
    // folder the cursor happens to stand in.
    if (!cursor.enter(package.classes()))
        throw platform::IoFailure(platform::IoFailure::Operation::Create, std::string(fileName),
                                  platform::ErrorKind::NotFound, 0);
    // Under the spelling it has, when an earlier "Compilar" wrote it.
    const std::string path = platform::resolvePath(cursor.path(fileName));
    // The user knows the source by its name; where it went is the package's.
    // Written whole: one an earlier "Compilar" wrote gives way to it, and a
    // run killed on the way leaves either, or our temporary.
    try {
        if (platform::isLinkOrSpecial(path))
            throw platform::IoFailure(platform::IoFailure::Operation::Create, path,
                                      platform::ErrorKind::UnexpectedLink, 0);
        platform::deleteFile(path);
        platform::writeNewFile(path, text);
    } catch (const platform::IoFailure& failure) {
        throw platform::IoFailure(failure.operation(), std::string(fileName), failure.kind(),
                                  failure.systemCode());
    }
}

} // namespace

std::string splashSource(const std::string& name) {
    return render(splashRows(), name, {});
}

std::string splashHudMutatorSource(const std::string& name, bool withAudio, int tamanoLogo) {
    return render(splashHudMutatorRows(), name, {withAudio, tamanoLogo});
}

std::string splashNotifySource(const std::string& name) {
    return render(splashNotifyRows(), name, {});
}

std::array<std::string_view, 3> sourceFileNames() {
    return {kSplash, kSplashHudMutator, kSplashNotify};
}

void writesplash(platform::Cursor& cursor, const game::PackagePaths& package) {
    writeSource(cursor, package, kSplash, splashSource(package.name()));
}

void writeSplashHUDMutator(platform::Cursor& cursor, const game::PackagePaths& package,
                           bool withAudio, int tamanoLogo) {
    writeSource(cursor, package, kSplashHudMutator,
                splashHudMutatorSource(package.name(), withAudio, tamanoLogo));
}

void writesplashnotify(platform::Cursor& cursor, const game::PackagePaths& package) {
    writeSource(cursor, package, kSplashNotify, splashNotifySource(package.name()));
}

void writeSources(platform::Cursor& cursor, const game::PackagePaths& package, bool withAudio,
                  int tamanoLogo, WrittenFiles& written, PackageJournal* journal) {
    const std::string& name = package.name();
    const std::pair<std::string_view, std::string> sources[] = {
        {kSplash, splashSource(name)},
        {kSplashHudMutator, splashHudMutatorSource(name, withAudio, tamanoLogo)},
        {kSplashNotify, splashNotifySource(name)},
    };
    for (const auto& [fileName, text] : sources) {
        const std::string place = sourcePlace(fileName);
        const common::Fingerprint fingerprint = common::fingerprintOf(text);
        if (journal)
            journal->announce(place, fingerprint);
        writeSource(cursor, package, fileName, text);
        written[place] = fingerprint;
    }
}

} // namespace tavrin::package
