#pragma once

#include <string_view>

// The names a recovery may act on in a tool's folder, read from a journal:
// the journal lies in a folder whoever owns the game can write, so a name in
// it is taken only when it is one the program itself gives.
namespace tavrin::build {

// One entry of a folder: not empty, no separator of any system, not "." or
// "..", no drive or stream colon, no byte below 32.
bool isPlainName(std::string_view name);

// A spelling of the game's configuration, "UnrealTournament.ini" in any case.
bool isConfigurationName(std::string_view name);

// A dated copy of the configuration `live` as the program names it: the
// name's stem, "-copia", then a plain rest ending with the name's extension
// (datedBackupName(), with "-2", "-3"... when that name was taken).
bool isBackupNameOf(std::string_view name, std::string_view live);

// The file the server-lines edit writes the new text of `live` to:
// "LIVE.tavrin-nuevo", or "LIVE-N.tavrin-nuevo" when that name was taken.
bool isFreshNameOf(std::string_view name, std::string_view live);

// The last entry of `path` and the folder before it, split at the last
// separator of either kind (the folder empty without one).
std::string_view lastEntryOf(std::string_view path);
std::string_view folderPartOf(std::string_view path);

// Whether `path` has a "." or ".." entry anywhere in it.
bool hasDotEntry(std::string_view path);

} // namespace tavrin::build
