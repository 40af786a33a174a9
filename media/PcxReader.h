#pragma once

#include "media/Picture.h"

#include <cstddef>
#include <optional>
#include <span>

// Reads the pictures of PCX files of the common kinds, so that a PCX the game
// cannot take can still be converted, and the logo can be shown as the game
// shows it.
namespace tavrin::media {

// The largest picture decoded, in pixels; a header that asks for more is
// refused rather than trusted with the memory.
inline constexpr std::size_t kPcxMaxPixels = std::size_t{8192} * 8192;

// Decodes a whole PCX file: 1, 2, 4 or 8 bits per pixel in one plane, 1 bit
// in 2 to 4 planes, and 8 bits in 3 (true colour) or 4 planes (with alpha),
// run-length encoded or not. A 256-colour picture in one plane is the game's
// own form: its index 0 is see-through there and comes out with alpha 0;
// every other pixel is opaque. Empty when the bytes are not such a picture,
// or end before its pixels do.
std::optional<RgbaPicture> decodePcx(std::span<const unsigned char> file);

} // namespace tavrin::media
