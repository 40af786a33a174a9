#pragma once

#include <string>

// The three script sources of the logo package: their text, and the writers
// that put them into the package's Classes folder. Each row ends with CR LF;
// the name is written byte for byte, already in the 8-bit code page.
namespace tavrin::package {

std::string splashSource(const std::string& name); // "splash.uc"
// `tamanoLogo` picks the drawing row: 64, 128, and any other value draws at 256.
std::string splashHudMutatorSource(const std::string& name, bool withAudio,
                                   int tamanoLogo);      // "SplashHUDMutator.uc"
std::string splashNotifySource(const std::string& name); // "SplashNotify.uc"

// Each writer changes into base + "\" + name + "\Classes\" and creates its file
// there by its relative name, replacing an earlier one. A failed change is not
// an error: the file is then made in the working directory as it was. A failed
// create, write or close throws platform::IoFailure naming the file.
void writesplash(const std::string& base, const std::string& name);
void writeSplashHUDMutator(const std::string& base, const std::string& name, bool withAudio,
                           int tamanoLogo);
void writesplashnotify(const std::string& base, const std::string& name);

} // namespace tavrin::package
