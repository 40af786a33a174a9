// Any bytes may be a PCX the user picked: the reader must stay inside them,
// never allocate more than the picture it promises, and give either nothing
// or a picture whose pixels fill exactly its size.
#include "media/PcxReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A heap copy of exactly the input's size, so a read past it is caught.
    const std::vector<unsigned char> file(data, data + size);
    const auto picture = tavrin::media::decodePcx(std::span<const unsigned char>(file));
    if (!picture)
        return 0;
    // What the header's size check refuses is never decoded.
    if (tavrin::media::pcxSizeRefusal(
            std::span<const unsigned char>(file).first<tavrin::media::kPcxHeaderSize>()))
        std::abort();
    if (picture->width <= 0 || picture->height <= 0)
        std::abort();
    const auto pixels =
        static_cast<std::size_t>(picture->width) * static_cast<std::size_t>(picture->height);
    if (pixels > tavrin::media::kPcxMaxPixels ||
        picture->pixels.size() != pixels * tavrin::media::RgbaPicture::kChannels)
        std::abort();
    // Nor more pixels than its bytes can hold: each byte after the header
    // unpacks to at most 63 bytes, each of at most 8 pixels.
    if (pixels > (size - 128) * 63 * 8)
        std::abort();
    return 0;
}
