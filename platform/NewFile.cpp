#include "platform/NewFile.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"

namespace tavrin::platform {

std::string temporaryFor(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(folder) + "." + std::string(name) + ".tavrin-tmp";
}

bool removeLeftoverTemporary(std::string_view path) {
    const std::string temporary = temporaryFor(path);
    if (isLinkOrSpecial(temporary) || !fileExists(temporary))
        return false;
    return deleteFile(temporary);
}

void writeNewFile(const std::string& path, std::string_view bytes) {
    const auto refused = [&path](ErrorKind kind) {
        return IoFailure(IoFailure::Operation::Create, path, kind, 0);
    };
    // Checked first so that nothing is written for a name that is taken; the
    // rename below checks again, as something may come meanwhile.
    if (!existingNames(path).empty())
        throw refused(ErrorKind::AlreadyExists);
    const std::string temporary = temporaryFor(path);
    removeLeftoverTemporary(path);
    try {
        OutputFile file(temporary, Creation::NewFile);
        file.write(bytes);
        file.close();
    } catch (const IoFailure& failure) {
        removeLeftoverTemporary(path);
        throw IoFailure(failure.operation(), path, failure.kind(), failure.systemCode());
    }
    if (const Status renamed = renameFile(temporary, path); !renamed) {
        removeLeftoverTemporary(path);
        throw refused(renamed.failure().value_or(ErrorKind::Other));
    }
}

void writeChosenFile(const std::string& path, std::string_view bytes) {
    if (!fileExists(path)) {
        writeNewFile(path, bytes);
        return;
    }
    if (const Status replaced = replaceContents(path, bytes); !replaced)
        throw IoFailure(IoFailure::Operation::Write, path,
                        replaced.failure().value_or(ErrorKind::Other), 0);
}

} // namespace tavrin::platform
