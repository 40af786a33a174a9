#pragma once

#include "media/Picture.h"

// The demo logo: a gold-rimmed red emblem with the letters "UT", drawn in
// code so that the repository carries no binary picture.
namespace tavrin::mkmedia {

using media::IndexedPicture;
using media::Rgb;

// A square picture of `edge` pixels in 256 colours. Index 0 is the flat
// background: the wizard's package imports the texture masked, and the game
// leaves index 0 out, so only the emblem shows on screen.
IndexedPicture drawLogo(int edge);

} // namespace tavrin::mkmedia
