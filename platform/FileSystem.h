#pragma once

#include "platform/IoFailure.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file services of the operating system that the wizard needs, with the
// meaning they have on the game's home system: names are matched without
// regard to case, either slash separates, a file test is false for folders and
// a rename never replaces. Relative names are taken from the process's
// working directory. Each operation reports
// its success, or its failure, to the caller, who decides what it means; the
// platform words nothing for a user.
namespace tavrin::platform {

// Whether an operation succeeded and, when it did not, why. True on success,
// so that it reads like the bool it stands for.
class Status {
public:
    // Success.
    Status() = default;
    explicit Status(ErrorKind failure) : failure_(failure) {}

    explicit operator bool() const { return !failure_.has_value(); }
    // Why it failed; empty on success.
    std::optional<ErrorKind> failure() const { return failure_; }

private:
    std::optional<ErrorKind> failure_;
};

// The native path for a path as the program writes it. Every component that
// exists is matched exactly first, otherwise by the first case-insensitive
// match in sorted order; components that do not exist keep their spelling.
std::string resolvePath(std::string_view path);

// The spelling under which the last component of `path` exists, or an empty
// text when nothing exists there.
std::string existingName(std::string_view path);

// Every spelling under which the last component of `path` exists, sorted: a
// system whose names are case-sensitive may hold several.
std::vector<std::string> existingNames(std::string_view path);

// The size of a file in bytes; empty when there is no file to tell.
std::optional<std::uint64_t> fileSize(std::string_view path);

// What tells whether a file was written between two looks: its size and the
// time of its last write, in the system's own units, only ever compared.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;

    bool operator==(const FileStamp&) const = default;
};

// The file's stamp; empty when there is no file to tell.
std::optional<FileStamp> fileStamp(std::string_view path);

// `base` + "\" + `rest`, the way the program builds paths.
std::string joinPath(std::string_view base, std::string_view rest);

// `path` as the user reads it in a message: every separator the system's
// own, and nothing else changed (no folder added, no spelling looked up).
std::string shownPath(std::string_view path);

// The native path for `path`, taken from the working directory when it is
// relative; nothing else about it changes.
std::string absolutePath(std::string_view path);

// True only for an existing file; a folder of that name counts as missing.
bool fileExists(std::string_view path);
bool folderExists(std::string_view path);
// The names of the folders in `folder` (a link to a folder counts as one),
// sorted; none when it cannot be read.
std::vector<std::string> folderNames(std::string_view folder);
// Whether two paths lead to one existing folder, through links or spelled
// differently.
bool sameFolder(std::string_view a, std::string_view b);

// Copies a file, replacing the target when it is a regular file; a link or a
// special file there is neither followed nor touched (UnexpectedLink). Says
// why it failed.
Status copyFile(std::string_view from, std::string_view to);
// Deletes a regular file; a folder, a link or a special file stays.
bool deleteFile(std::string_view path);
// True when the entry at `path` itself, not what a link points to, is a link
// or anything but a regular file or a folder.
bool isLinkOrSpecial(std::string_view path);
// When the entry at `path` itself is a symbolic link (on Windows, a reparse
// point) that leads to a regular file: that file's full native path, every
// link on the way resolved. Empty for anything else, a link to nothing
// included.
std::string linkedFile(std::string_view path);
// Gives the regular file at `path` (not a link: the native path linkedFile()
// gives) the content `bytes` in one step: they are written into a new file
// beside it, which then takes its name and its permissions. Killed on the way,
// the file has its old content or the new, never a mix; the new file may be
// left beside it. Says why it failed; the file is untouched then.
Status replaceContents(std::string_view path, std::string_view bytes);
// Fails when the target exists, under any case (AlreadyExists); never
// replaces it.
Status renameFile(std::string_view from, std::string_view to);
bool createFolder(std::string_view path);
// The same, saying why it failed: a folder that cannot be written in is not
// a missing one.
Status makeFolder(std::string_view path);
// Removes a folder only when it is empty.
bool removeFolder(std::string_view path);

// The process's working directory.
std::string currentDirectory();

// The folder that holds the running executable.
std::string executableDirectory();

void sleepFor(std::chrono::milliseconds duration);

// Whether a file this process writes can be given the owner and group of the
// existing file `like` (a link there followed): always for the superuser, and
// for anyone else when the file is theirs and its group one of theirs. A
// replacement that cannot keep them would hand the user's file to whoever
// runs the program.
bool canKeepOwner(std::string_view like);
// Gives the regular file `path`, one of the program's own not yet under its
// final name, the owner, group and permissions of `like` (a link there
// followed), so that it takes that file's place as the same file to its
// users: a configuration of mode 0600 holds passwords. Says why it failed; the
// permissions are then at most the file's own, never wider than `like`'s.
Status keepOwnerAndMode(std::string_view path, std::string_view like);
// Whether the link `link` itself and the file it leads to have the same
// owner: a link someone else made to a file of yours is not your arrangement.
// False when either is missing.
bool sameOwner(std::string_view link, std::string_view target);

} // namespace tavrin::platform
