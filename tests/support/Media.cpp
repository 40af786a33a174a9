#include "tests/support/Media.h"

#include "media/PcxWriter.h"
#include "tools/mkmedia/LogoPicture.h"
#include "tools/mkmedia/WavWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrin::testing {

std::string pcxBytes(int width, int height, int bitsPerPixel, int planes) {
    media::IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    // Diagonal stripes, so that runs of every length and values above 0xC0
    // (which always take a count byte) both occur.
    picture.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(static_cast<std::uint8_t>((x / 8 + y) & 0xFF));
    }
    for (std::size_t i = 0; i < picture.palette.size(); ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        picture.palette[i] = {level, level, static_cast<std::uint8_t>(255 - level)};
    }
    return media::encodePcx(picture, {bitsPerPixel, planes});
}

std::string wavBytes(const WavShape& shape) {
    const auto size = static_cast<std::size_t>(shape.samples) *
                      static_cast<std::size_t>(shape.channels * shape.bitsPerSample / 8);
    std::vector<std::uint8_t> data(size, 0);
    if (shape.bitsPerSample == 8) {
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<std::uint8_t>((i / 10) % 2 ? 168 : 88);
    }
    return mkmedia::encodeWav(data,
                              {shape.rate, shape.channels, shape.bitsPerSample, shape.format});
}

std::string windowsProgramBytes(std::uint32_t offset, const std::string& signature) {
    std::string bytes(0x40, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    for (int i = 0; i < 4; ++i)
        bytes[0x3C + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
    if (bytes.size() < offset + signature.size())
        bytes.resize(offset + signature.size(), '\0');
    bytes.replace(offset, signature.size(), signature);
    return bytes + std::string(64, '\0');
}

std::string elfProgramBytes(unsigned char elfClass, std::uint16_t machine, std::uint16_t type,
                            unsigned char byteOrder) {
    std::string bytes(64, '\0');
    bytes.replace(0, 4,
                  "\x7F"
                  "ELF");
    bytes[4] = static_cast<char>(elfClass);
    bytes[5] = static_cast<char>(byteOrder);
    bytes[6] = 1;
    const auto put16 = [&](std::size_t offset, std::uint16_t value) {
        const char low = static_cast<char>(value & 0xFF);
        const char high = static_cast<char>(value >> 8);
        bytes[offset] = byteOrder == 2 ? high : low;
        bytes[offset + 1] = byteOrder == 2 ? low : high;
    };
    put16(16, type);
    put16(18, machine);
    return bytes + std::string(256, '\0');
}

std::string withJpegDimensions(std::string jpeg, std::uint16_t width, std::uint16_t height) {
    // Baseline frame header: FF C0, length (2), precision (1), height, width.
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos || frame + 9 > jpeg.size())
        return {};
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

std::string withJpegPrecision(std::string jpeg, std::uint8_t bits) {
    const std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos || frame + 5 > jpeg.size())
        return {};
    jpeg[frame + 4] = static_cast<char>(bits);
    return jpeg;
}

} // namespace tavrin::testing
