#include "media/PcxWriter.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tavrin::media {

namespace {

void putWord(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Runs never cross a scan line; a run of one byte below 0xC0 goes as it is,
// everything else as a count byte (0xC0 + length) and the value.
void encodeLine(std::string& out, const std::uint8_t* line, int length) {
    int at = 0;
    while (at < length) {
        int run = 1;
        while (at + run < length && run < 63 && line[at + run] == line[at])
            ++run;
        if (run > 1 || line[at] >= 0xC0)
            out += static_cast<char>(0xC0 | run);
        out += static_cast<char>(line[at]);
        at += run;
    }
}

// The value plane `plane` holds for a pixel of palette index `index`.
unsigned planeValue(const IndexedPicture& picture, const PcxLayout& layout, int plane,
                    std::uint8_t index) {
    if (layout.planes > 1 && layout.bitsPerPixel == 8) {
        const Rgb& c = picture.palette[index];
        const std::uint8_t components[] = {c.r, c.g, c.b};
        return plane < 3 ? components[plane] : 0;
    }
    const unsigned mask = (1U << layout.bitsPerPixel) - 1;
    return (static_cast<unsigned>(index) >> (plane * layout.bitsPerPixel)) & mask;
}

} // namespace

std::string encodePcx(const IndexedPicture& picture, const PcxLayout& layout) {
    // Scan lines are a whole number of 16-bit words.
    int bytesPerLine = (picture.width * layout.bitsPerPixel + 7) / 8;
    bytesPerLine += bytesPerLine & 1;
    std::string out;
    out += static_cast<char>(10); // ZSoft
    out += static_cast<char>(5);  // version 3.0 with palette
    out += static_cast<char>(1);  // run-length encoding
    out += static_cast<char>(layout.bitsPerPixel);
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, picture.width - 1);
    putWord(out, picture.height - 1);
    putWord(out, 72);
    putWord(out, 72);
    for (int i = 0; i < 16; ++i) {
        const Rgb& c = picture.palette[static_cast<std::size_t>(i)];
        out += static_cast<char>(c.r);
        out += static_cast<char>(c.g);
        out += static_cast<char>(c.b);
    }
    out += '\0'; // reserved
    out += static_cast<char>(layout.planes);
    putWord(out, bytesPerLine);
    putWord(out, 1); // colour palette
    putWord(out, 0);
    putWord(out, 0);
    out.append(128 - out.size(), '\0');

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine), 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int plane = 0; plane < layout.planes; ++plane) {
            std::fill(line.begin(), line.end(), std::uint8_t{0});
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t index =
                    picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
                // Pixels fill each byte from its high bits down.
                const int bit = x * layout.bitsPerPixel;
                const int shift = 8 - layout.bitsPerPixel - bit % 8;
                line[static_cast<std::size_t>(bit / 8)] |=
                    static_cast<std::uint8_t>(planeValue(picture, layout, plane, index) << shift);
            }
            encodeLine(out, line.data(), bytesPerLine);
        }
    }
    if (layout.bitsPerPixel == 8 && layout.planes == 1) {
        out += static_cast<char>(12);
        for (const Rgb& c : picture.palette) {
            out += static_cast<char>(c.r);
            out += static_cast<char>(c.g);
            out += static_cast<char>(c.b);
        }
    }
    return out;
}

} // namespace tavrin::media
