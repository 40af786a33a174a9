#pragma once

#include "game/GamePaths.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"

// The package's texture at the size the logo is drawn.
namespace tavrin::package {

// Makes the package's Textures\logo.pcx the texture the game draws at the
// logo size `size` (64, 128, or 256 for any other value): resampled from the
// copy when its side differs, and `written` told the new bytes. Only a copy
// this run wrote, and still holding what it wrote, is touched; one the game
// takes at no size (not 256 colours in one plane) stays as copied, for the
// tool to refuse. The user's own picture is never read here. The cursor ends
// in the Textures folder, or where it stood when that cannot be entered.
// Throws platform::IoFailure when the new texture cannot be written. The new
// texture is announced in `journal` (when given) before it is written, and
// written whole.
void fitLogoToSize(const game::PackagePaths& package, int size, platform::Cursor& cursor,
                   WrittenFiles& written, PackageJournal* journal = nullptr);

} // namespace tavrin::package
