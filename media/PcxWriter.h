#pragma once

#include "media/Picture.h"

#include <string>

namespace tavrin::media {

// How the pixels are stored. The game wants 8 bits in one plane; the other
// layouts make the files a wizard has to turn away (8 bits in 3 planes is a
// true-colour picture).
struct PcxLayout {
    int bitsPerPixel = 8;
    int planes = 1;
};

// The bytes of a version-5 ZSoft PCX file of `picture`, run-length encoded.
// In the default layout, 8 bits in one plane, the 256-colour palette follows
// the marker byte 12 at the end. With several 8-bit planes each plane holds
// one colour component (red, green, blue) of the pixel's palette entry and no
// palette follows; with fewer bits each plane holds the next bits of the index.
std::string encodePcx(const IndexedPicture& picture, const PcxLayout& layout = {});

} // namespace tavrin::media
