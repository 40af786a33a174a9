#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures as the media code passes them around: plain pixels, rows from the
// top, no toolkit types.
namespace tavrin::media {

struct Rgb {
    std::uint8_t r, g, b;
};

// A picture in 256 colours: one palette index per pixel.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::array<Rgb, 256> palette{};
};

// A picture in true colour with transparency: four bytes per pixel, red,
// green, blue and alpha, the colour not multiplied by the alpha.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    static constexpr std::size_t kChannels = 4;
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)) *
               kChannels;
    }
};

} // namespace tavrin::media
