#pragma once

#include "tools/mkmedia/LogoPicture.h"

#include <string>

namespace tavrin::mkmedia {

// The bytes of a version-5 ZSoft PCX file of `picture`: 8 bits in one plane,
// run-length encoded, with the 256-colour palette after the marker byte 12 at
// the end.
std::string encodePcx(const IndexedPicture& picture);

} // namespace tavrin::mkmedia
