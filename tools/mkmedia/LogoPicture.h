#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The demo logo: a gold-rimmed red emblem with the letters "UT", drawn in
// code so that the repository carries no binary picture.
namespace tavrin::mkmedia {

struct Rgb {
    std::uint8_t r, g, b;
};

struct IndexedPicture {
    int width = 0;
    int height = 0;
    // One palette index per pixel, rows from the top.
    std::vector<std::uint8_t> pixels;
    std::array<Rgb, 256> palette{};
};

// A square picture of `edge` pixels in 256 colours. Index 0 is the flat
// background: the wizard's package imports the texture masked, and the game
// leaves index 0 out, so only the emblem shows on screen.
IndexedPicture drawLogo(int edge);

} // namespace tavrin::mkmedia
