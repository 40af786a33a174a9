#include "package/Sources.h"

#include "package/SourceTemplates.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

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

void writeSource(const std::string& base, const std::string& name, const std::string& fileName,
                 std::string_view text) {
    // After a failed build the clean-up has already removed the folders; the
    // source then goes where the cursor is, and that build fails in turn.
    platform::changeDirectory(platform::joinPath(base, name + "\\Classes\\"));
    platform::OutputFile file(fileName);
    file.write(text);
    file.close();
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

void writesplash(const std::string& base, const std::string& name) {
    writeSource(base, name, "splash.uc", splashSource(name));
}

void writeSplashHUDMutator(const std::string& base, const std::string& name, bool withAudio,
                           int tamanoLogo) {
    writeSource(base, name, "SplashHUDMutator.uc",
                splashHudMutatorSource(name, withAudio, tamanoLogo));
}

void writesplashnotify(const std::string& base, const std::string& name) {
    writeSource(base, name, "SplashNotify.uc", splashNotifySource(name));
}

} // namespace tavrin::package
