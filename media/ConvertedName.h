#pragma once

#include <string>

namespace tavrin::media {

enum class Converted { Picture, Sound };

// Where a picture or a sound converted beside its source is proposed to go,
// for every front-end: the source's folder and name with the game's
// extension (".pcx", ".wav"), or, when the source already had that extension
// in any case, with "-logo" or "-saludo" before it ("logo.pcx" gives
// "logo-logo.pcx"), so that the proposal never names the source itself.
// Paths in UTF-8, with the source's own folder as it was written.
std::string convertedFileBeside(const std::string& source, Converted what);

} // namespace tavrin::media
