#include "platform/Cursor.h"

#include "platform/FileSystem.h"

namespace tavrin::platform {

namespace {

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

bool isAbsolutePath(std::string_view path) {
    if (!path.empty() && isSeparator(path.front()))
        return true;
    // "C:\..." and "C:" alone; a name like "C:x" is relative to a drive's own
    // folder, which no one types on purpose, so it is taken as written.
    return path.size() >= 2 && isLetter(path[0]) && path[1] == ':';
}

bool Cursor::enter(std::string_view path) {
    std::string target = this->path(path);
    if (!platform::folderExists(target))
        return false;
    // "...\Classes\" and "...\Classes" are one folder; names joined to it
    // later need no doubled separator. The top of a drive keeps its own.
    while (target.size() > 1 && isSeparator(target.back()) &&
           !(target.size() == 3 && target[1] == ':'))
        target.pop_back();
    folder_ = std::move(target);
    return true;
}

std::string Cursor::path(std::string_view name) const {
    if (isAbsolutePath(name))
        return std::string(name);
    return platform::joinPath(folder_, name);
}

} // namespace tavrin::platform
