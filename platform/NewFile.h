#pragma once

#include <string>
#include <string_view>

// A file the program makes, written whole or not at all: the bytes go into a
// temporary of ours beside it, which then takes the file's name. A run killed
// half way leaves no half-written file under the name the user sees, only
// the temporary, which is plainly ours and goes the next time the same file
// is written (or removeLeftoverTemporary() is asked).
namespace tavrin::platform {

// The temporary a whole write of `path` goes through: beside it, hidden,
// ".NAME.tavrin-tmp".
std::string temporaryFor(std::string_view path);

// Writes `bytes` as the new file `path`: into temporaryFor(path), then
// renamed to `path`, a rename that never replaces anything. A file, folder or
// link already at `path` fails with ErrorKind::AlreadyExists and is left as
// it is; so does a link or a special file under the temporary's name
// (ErrorKind::UnexpectedLink). On any failure the temporary goes again.
// Failures throw IoFailure naming `path`.
void writeNewFile(const std::string& path, std::string_view bytes);

// A file the user named in a save dialog, which asked before it let them
// name one that exists: an existing regular file takes the new bytes in one
// step (replaceContents(), its permissions kept), a new one is written as
// writeNewFile() writes it. Either way no half-written file is ever under
// `path`. Failures throw IoFailure naming `path`.
void writeChosenFile(const std::string& path, std::string_view bytes);

// Removes what a killed whole write of `path` left: its temporary, when that
// is a regular file (a link or a special file of that name stays). True when
// one was removed.
bool removeLeftoverTemporary(std::string_view path);

} // namespace tavrin::platform
