#pragma once

#include "game/GamePaths.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"

#include <array>
#include <string>
#include <string_view>

// The three script sources of the logo package: their text, and the writers
// that put them into the package's Classes folder. Each row ends with CR LF;
// the name is written byte for byte, already in the 8-bit code page.
namespace tavrin::package {

std::string splashSource(const std::string& name); // "splash.uc"
// `tamanoLogo` picks the drawing row: 64, 128, and any other value draws at 256.
std::string splashHudMutatorSource(const std::string& name, bool withAudio,
                                   int tamanoLogo);      // "SplashHUDMutator.uc"
std::string splashNotifySource(const std::string& name); // "SplashNotify.uc"

// The sources' file names, in the order they are written.
std::array<std::string_view, 3> sourceFileNames();

// Each writer moves the cursor into the package's Classes folder and creates
// its file there, replacing an earlier one. When the folder cannot be entered
// (a failed build's clean-up removed it) nothing is written: a failed enter,
// create, write or close throws platform::IoFailure naming the file by its
// own name.
void writesplash(platform::Cursor& cursor, const game::PackagePaths& package);
void writeSplashHUDMutator(platform::Cursor& cursor, const game::PackagePaths& package,
                           bool withAudio, int tamanoLogo);
void writesplashnotify(platform::Cursor& cursor, const game::PackagePaths& package);

// The three sources, each made once: announced in the package's `journal`
// (when there is one) before it is begun, then written as the writers above
// write it, and its place and fingerprint added to `written` once it is
// there, so that a failure half way (platform::IoFailure) leaves `written`
// naming every source that was made.
void writeSources(platform::Cursor& cursor, const game::PackagePaths& package, bool withAudio,
                  int tamanoLogo, WrittenFiles& written, PackageJournal* journal = nullptr);

} // namespace tavrin::package
