#include "media/PcxReader.h"

#include "common/ByteFields.h"
#include "media/PcxCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

namespace tavrin::media {

namespace {

using Header = std::span<const unsigned char, kPcxHeaderSize>;

constexpr std::size_t kPaletteSize = 256 * 3;
constexpr unsigned char kPaletteMarker = 12;
// The most a pair of bytes of run-length data gives: a count byte of 63.
constexpr std::size_t kLongestRun = 63;

struct Layout {
    unsigned bitsPerPixel;
    unsigned planes;
    unsigned bytesPerLine;
    bool encoded;
    int width;
    int height;
};

bool knownDepth(unsigned bits, unsigned planes) {
    if (planes == 1)
        return bits == 1 || bits == 2 || bits == 4 || bits == 8;
    // A header may say none: a picture of no planes has no pixels to read,
    // whatever size it declares.
    if (bits == 1)
        return planes >= 1 && planes <= 4;
    return bits == 8 && (planes == 3 || planes == 4);
}

// The picture's width and height from the header's window, when the window
// is not upside down.
std::optional<std::pair<int, int>> declaredSize(Header header) {
    const int xmin = common::uint16At<4>(header);
    const int ymin = common::uint16At<6>(header);
    const int xmax = common::uint16At<8>(header);
    const int ymax = common::uint16At<10>(header);
    if (xmax < xmin || ymax < ymin)
        return std::nullopt;
    return std::pair{xmax - xmin + 1, ymax - ymin + 1};
}

// The layout the header declares, whatever its size.
std::optional<Layout> declaredLayout(Header header) {
    if (common::byteAt<0>(header) != 10)
        return std::nullopt;
    const unsigned encoding = common::byteAt<2>(header);
    Layout layout{.bitsPerPixel = common::byteAt<3>(header),
                  .planes = common::byteAt<65>(header),
                  .bytesPerLine = common::uint16At<66>(header),
                  .encoded = encoding == 1,
                  .width = 0,
                  .height = 0};
    const std::optional<std::pair<int, int>> size = declaredSize(header);
    if (encoding > 1 || !knownDepth(layout.bitsPerPixel, layout.planes) || !size)
        return std::nullopt;
    std::tie(layout.width, layout.height) = *size;
    const std::size_t needed =
        (static_cast<std::size_t>(layout.width) * layout.bitsPerPixel + 7) / 8;
    if (layout.bytesPerLine < needed)
        return std::nullopt;
    return layout;
}

std::optional<PictureRefusal> sizeRefusal(const Layout& layout) {
    if (layout.width > kMaxPictureSide || layout.height > kMaxPictureSide)
        return PictureRefusal::SideTooLarge;
    if (static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height) >
        kPcxMaxPixels)
        return PictureRefusal::TooManyPixels;
    return std::nullopt;
}

// The layout of a picture the reader is willing to decode.
std::optional<Layout> readLayout(Header header) {
    const std::optional<Layout> layout = declaredLayout(header);
    if (!layout || sizeRefusal(*layout))
        return std::nullopt;
    return layout;
}

// The scan lines, plane after plane within each line, as stored, but of each
// stored plane line only its first `kept` bytes: the padding a header may
// claim up to its bytes-per-line is read past, never held, so memory follows
// the picture's size and not what the header says. Runs may cross from one
// line into the next: some writers do that, and readers take it.
class Unpacker {
public:
    Unpacker(std::size_t stored, std::size_t kept, std::size_t lines)
        : stored_(stored), kept_(kept), lines_(lines), total_(stored * lines) {}

    std::optional<std::vector<std::uint8_t>> run(std::span<const unsigned char> data,
                                                 bool encoded) {
        // Data too short to hold the picture even in the longest runs is
        // refused before anything is allocated for it.
        if (total_ / (encoded ? kLongestRun : 1) > data.size())
            return std::nullopt;
        raw_.reserve(kept_ * lines_);
        std::size_t at = 0;
        while (done_ < total_) {
            if (at >= data.size())
                return std::nullopt;
            const unsigned char byte = data[at++];
            if (!encoded || (byte & 0xC0) != 0xC0) {
                put(byte, 1);
                continue;
            }
            if (at >= data.size())
                return std::nullopt;
            put(data[at++], byte & 0x3Fu);
        }
        return std::move(raw_);
    }

private:
    // `count` bytes of `value`, as far as the picture goes.
    void put(std::uint8_t value, std::size_t count) {
        count = std::min(count, total_ - done_);
        done_ += count;
        while (count > 0) {
            const std::size_t here = std::min(count, stored_ - inLine_);
            if (inLine_ < kept_)
                raw_.insert(raw_.end(), std::min(here, kept_ - inLine_), value);
            inLine_ = (inLine_ + here) % stored_;
            count -= here;
        }
    }

    std::size_t stored_;
    std::size_t kept_;
    std::size_t lines_;
    std::size_t total_;
    std::size_t done_ = 0;
    std::size_t inLine_ = 0;
    std::vector<std::uint8_t> raw_;
};

std::array<Rgb, 256> palette(std::span<const unsigned char> file, const Layout& layout,
                             Header header) {
    std::array<Rgb, 256> colours{};
    if (layout.bitsPerPixel == 8) {
        // A 256-colour palette follows the marker at the very end; without
        // one the picture is taken as shades of grey.
        const bool present = file.size() >= kPcxHeaderSize + 1 + kPaletteSize &&
                             file[file.size() - kPaletteSize - 1] == kPaletteMarker;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (present) {
                const std::size_t at = file.size() - kPaletteSize + i * 3;
                colours[i] = {file[at], file[at + 1], file[at + 2]};
            } else {
                const auto level = static_cast<std::uint8_t>(i);
                colours[i] = {level, level, level};
            }
        }
        return colours;
    }
    // Up to 16 colours live in the header.
    for (std::size_t i = 0; i < 16; ++i)
        colours[i] = {header[16 + i * 3], header[17 + i * 3], header[18 + i * 3]};
    const bool twoColours = layout.bitsPerPixel == 1 && layout.planes == 1;
    const bool sameTwo = colours[0].r == colours[1].r && colours[0].g == colours[1].g &&
                         colours[0].b == colours[1].b;
    if (twoColours && sameTwo) {
        // Many writers leave the header palette empty for a black and white
        // picture.
        colours[0] = {0, 0, 0};
        colours[1] = {255, 255, 255};
    }
    return colours;
}

} // namespace

std::optional<PictureRefusal> pcxSizeRefusal(Header header) {
    // The size alone: a header whose other fields are wrong is no less a
    // promise of that many pixels to whoever trusts it.
    const std::optional<std::pair<int, int>> size = declaredSize(header);
    if (common::byteAt<0>(header) != 10 || !size)
        return std::nullopt;
    Layout layout{};
    std::tie(layout.width, layout.height) = *size;
    return sizeRefusal(layout);
}

bool pcxHeaderKnown(Header header) {
    return declaredLayout(header).has_value();
}

std::optional<RgbaPicture> decodePcx(std::span<const unsigned char> file) {
    if (file.size() < kPcxHeaderSize)
        return std::nullopt;
    const Header header = file.first<kPcxHeaderSize>();
    const std::optional<Layout> layout = readLayout(header);
    if (!layout)
        return std::nullopt;
    // Of each plane's line, the bytes that hold pixels.
    const std::size_t planeLine =
        (static_cast<std::size_t>(layout->width) * layout->bitsPerPixel + 7) / 8;
    const std::size_t lineSize = planeLine * layout->planes;
    const std::optional<std::vector<std::uint8_t>> raw =
        Unpacker(layout->bytesPerLine, planeLine,
                 static_cast<std::size_t>(layout->height) * layout->planes)
            .run(file.subspan(kPcxHeaderSize), layout->encoded);
    if (!raw)
        return std::nullopt;
    const std::array<Rgb, 256> colours = palette(file, *layout, header);
    const bool trueColour = layout->bitsPerPixel == 8 && layout->planes >= 3;
    const bool gameForm = layout->bitsPerPixel == 8 && layout->planes == 1;

    RgbaPicture picture;
    picture.width = layout->width;
    picture.height = layout->height;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                          static_cast<std::size_t>(picture.height) * RgbaPicture::kChannels);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* const line = raw->data() + static_cast<std::size_t>(y) * lineSize;
        const auto plane = [&](unsigned p) { return line + std::size_t{p} * planeLine; };
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* const out = picture.pixels.data() + picture.offset(x, y);
            const auto at = static_cast<std::size_t>(x);
            if (trueColour) {
                out[0] = plane(0)[at];
                out[1] = plane(1)[at];
                out[2] = plane(2)[at];
                out[3] = layout->planes == 4 ? plane(3)[at] : 255;
                continue;
            }
            // Each plane gives the next bits of the index; within a byte the
            // pixels run from the high bits down.
            unsigned index = 0;
            const std::size_t bit = at * layout->bitsPerPixel;
            const unsigned shift = 8 - layout->bitsPerPixel - static_cast<unsigned>(bit % 8);
            const unsigned mask = (1U << layout->bitsPerPixel) - 1;
            for (unsigned p = 0; p < layout->planes; ++p)
                index |= ((plane(p)[bit / 8] >> shift) & mask) << (p * layout->bitsPerPixel);
            const Rgb& colour = colours[index];
            out[0] = colour.r;
            out[1] = colour.g;
            out[2] = colour.b;
            out[3] = gameForm && index == 0 ? 0 : 255;
        }
    }
    return picture;
}

} // namespace tavrin::media
