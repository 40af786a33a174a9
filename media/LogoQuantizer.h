#pragma once

#include "media/Picture.h"

#include <optional>

// The logo's 256 colours: chosen here (PaletteRefinement.h), the picture
// dithered onto them by libimagequant.
namespace tavrin::media {

// Alpha below one half is see-through: the game imports the logo masked and
// leaves out every pixel of palette index 0.
inline constexpr std::uint8_t kVisibleAlpha = 128;

// Reduces `picture` to at most 255 colours, dithered, at indices 1 to 255.
// Every pixel whose alpha is below one half becomes index 0, which is black
// and used by no visible pixel; visible pixels are taken as opaque. Empty if
// the quantiser fails (out of memory) or libimagequant, loaded when first
// needed, is missing. Part of the work is shared among `threads` threads,
// the calling one among them; the logo is the same for any number.
std::optional<IndexedPicture> quantizeLogo(const RgbaPicture& picture, unsigned threads);

// The same, on as many threads as the machine has cores, up to a few.
std::optional<IndexedPicture> quantizeLogo(const RgbaPicture& picture);

} // namespace tavrin::media
