#include "tools/mkmedia/PcxWriter.h"

#include <algorithm>

namespace tavrin::mkmedia {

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

} // namespace

std::string encodePcx(const IndexedPicture& picture) {
    const int bytesPerLine = picture.width + (picture.width & 1);
    std::string out;
    out += static_cast<char>(10); // ZSoft
    out += static_cast<char>(5);  // version 3.0 with palette
    out += static_cast<char>(1);  // run-length encoding
    out += static_cast<char>(8);  // bits per pixel per plane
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
    out += '\0';                 // reserved
    out += static_cast<char>(1); // planes
    putWord(out, bytesPerLine);
    putWord(out, 1); // colour palette
    putWord(out, 0);
    putWord(out, 0);
    out.append(128 - out.size(), '\0');

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine), 0);
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y * picture.width),
                    picture.width, line.begin());
        encodeLine(out, line.data(), bytesPerLine);
    }
    out += static_cast<char>(12);
    for (const Rgb& c : picture.palette) {
        out += static_cast<char>(c.r);
        out += static_cast<char>(c.g);
        out += static_cast<char>(c.b);
    }
    return out;
}

} // namespace tavrin::mkmedia
