#include "media/LogoQuantizer.h"

#include "media/PaletteRefinement.h"
#include "platform/SharedLibrary.h"

#include <cstddef>
#include <future>
#include <libimagequant.h>
#ifdef TAVRIN_QUANTIZER_OPENMP
#include <omp.h>
#endif
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace tavrin::media {

namespace {

// libimagequant is loaded by name the first time a logo is quantised, not
// when the program starts.
struct QuantizerCalls {
    decltype(&liq_attr_create) attrCreate = nullptr;
    decltype(&liq_attr_destroy) attrDestroy = nullptr;
    decltype(&liq_set_max_colors) setMaxColors = nullptr;
    decltype(&liq_set_speed) setSpeed = nullptr;
    decltype(&liq_image_create_rgba) imageCreateRgba = nullptr;
    decltype(&liq_image_destroy) imageDestroy = nullptr;
    decltype(&liq_histogram_create) histogramCreate = nullptr;
    decltype(&liq_histogram_add_image) histogramAddImage = nullptr;
    decltype(&liq_histogram_add_colors) histogramAddColors = nullptr;
    decltype(&liq_histogram_quantize) histogramQuantize = nullptr;
    decltype(&liq_histogram_destroy) histogramDestroy = nullptr;
    decltype(&liq_set_dithering_level) setDitheringLevel = nullptr;
    decltype(&liq_write_remapped_image) writeRemappedImage = nullptr;
    decltype(&liq_get_palette) getPalette = nullptr;
    decltype(&liq_result_destroy) resultDestroy = nullptr;
};

// The calls, found once (from whichever thread asks first); null when the
// library or one of them is missing, and then no logo is quantised.
const QuantizerCalls* quantizerCalls() {
    static const std::unique_ptr<const QuantizerCalls> loaded = [] {
        const platform::SharedLibrary library =
            platform::SharedLibrary::load(TAVRIN_IMAGEQUANT_LIBRARY);
        auto calls = std::make_unique<QuantizerCalls>();
        std::string missing = library.failure();
        library.find("liq_attr_create", calls->attrCreate, missing);
        library.find("liq_attr_destroy", calls->attrDestroy, missing);
        library.find("liq_set_max_colors", calls->setMaxColors, missing);
        library.find("liq_set_speed", calls->setSpeed, missing);
        library.find("liq_image_create_rgba", calls->imageCreateRgba, missing);
        library.find("liq_image_destroy", calls->imageDestroy, missing);
        library.find("liq_histogram_create", calls->histogramCreate, missing);
        library.find("liq_histogram_add_image", calls->histogramAddImage, missing);
        library.find("liq_histogram_add_colors", calls->histogramAddColors, missing);
        library.find("liq_histogram_quantize", calls->histogramQuantize, missing);
        library.find("liq_histogram_destroy", calls->histogramDestroy, missing);
        library.find("liq_set_dithering_level", calls->setDitheringLevel, missing);
        library.find("liq_write_remapped_image", calls->writeRemappedImage, missing);
        library.find("liq_get_palette", calls->getPalette, missing);
        library.find("liq_result_destroy", calls->resultDestroy, missing);
        return missing.empty() ? std::unique_ptr<const QuantizerCalls>(std::move(calls)) : nullptr;
    }();
    return loaded.get();
}

struct AttrFree {
    decltype(&liq_attr_destroy) destroy;
    void operator()(liq_attr* attr) const { destroy(attr); }
};
struct ImageFree {
    decltype(&liq_image_destroy) destroy;
    void operator()(liq_image* image) const { destroy(image); }
};
struct HistogramFree {
    decltype(&liq_histogram_destroy) destroy;
    void operator()(liq_histogram* histogram) const { destroy(histogram); }
};
struct ResultFree {
    decltype(&liq_result_destroy) destroy;
    void operator()(liq_result* result) const { destroy(result); }
};

constexpr int kVisibleColours = 255;

// libimagequant spreads its work over OpenMP threads where it was built with
// them. A logo square is too small for that to pay: on a busy two-core
// machine the threads mostly wait for each other, and one thread alone is
// several times faster. Held for one quantisation, then put back.
class OneThread {
public:
#ifdef TAVRIN_QUANTIZER_OPENMP
    OneThread() : before_(omp_get_max_threads()) {
        omp_set_num_threads(1);
    }
    ~OneThread() {
        omp_set_num_threads(before_);
    }

private:
    int before_;
#endif
};

// The palette entry of an opaque colour nearest to a pixel, for the rare
// visible pixel the quantiser put on a see-through entry.
std::size_t nearestOpaque(const liq_palette& palette, const std::uint8_t* pixel) {
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.count; ++i) {
        const liq_color& c = palette.entries[i];
        if (c.a < kVisibleAlpha)
            continue;
        const int dr = c.r - pixel[0], dg = c.g - pixel[1], db = c.b - pixel[2];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

using Attr = std::unique_ptr<liq_attr, AttrFree>;
using Histogram = std::unique_ptr<liq_histogram, HistogramFree>;
using Result = std::unique_ptr<liq_result, ResultFree>;

Attr attrWith(const QuantizerCalls& liq, int colours, int speed) {
    Attr attr(liq.attrCreate(), AttrFree{liq.attrDestroy});
    if (!attr || liq.setMaxColors(attr.get(), colours) != LIQ_OK ||
        liq.setSpeed(attr.get(), speed) != LIQ_OK)
        return Attr(nullptr, AttrFree{liq.attrDestroy});
    return attr;
}

Result quantized(const QuantizerCalls& liq, liq_histogram* histogram, liq_attr* attr) {
    liq_result* result = nullptr;
    if (liq.histogramQuantize(histogram, attr, &result) != LIQ_OK)
        result = nullptr;
    return Result(result, ResultFree{liq.resultDestroy});
}

// libimagequant's speed for its maps of the picture's edges and noise, by
// which it dithers: its own default.
constexpr int kMappingSpeed = 4;
// Rounds enough for a photograph's palette to come out closer to it than
// libimagequant's own palette at its default speed; a picture of fewer
// colours settles sooner.
constexpr int kRefinementRounds = 10;

// The picture as libimagequant dithers it, with the maps of its edges and
// noise made, which take a histogram of it to make.
struct MappedImage {
    Attr attr;
    std::unique_ptr<liq_image, ImageFree> image;
};

std::optional<MappedImage> mappedImage(const QuantizerCalls& liq, const RgbaPicture& picture,
                                       const std::vector<std::uint8_t>& masked) {
    MappedImage mapped{attrWith(liq, kVisibleColours + 1, kMappingSpeed),
                       std::unique_ptr<liq_image, ImageFree>(nullptr, ImageFree{liq.imageDestroy})};
    if (!mapped.attr)
        return std::nullopt;
    mapped.image.reset(
        liq.imageCreateRgba(mapped.attr.get(), masked.data(), picture.width, picture.height, 0));
    if (!mapped.image)
        return std::nullopt;
    const Histogram histogram(liq.histogramCreate(mapped.attr.get()),
                              HistogramFree{liq.histogramDestroy});
    if (!histogram ||
        liq.histogramAddImage(histogram.get(), mapped.attr.get(), mapped.image.get()) != LIQ_OK)
        return std::nullopt;
    return mapped;
}

// The picture's maps made on a thread of their own while the palette is
// chosen, where there is a core for it.
std::future<std::optional<MappedImage>> mapInBackground(const QuantizerCalls& liq,
                                                        const RgbaPicture& picture,
                                                        const std::vector<std::uint8_t>& masked,
                                                        unsigned threads) {
    const auto map = [&liq, &picture, &masked] {
        [[maybe_unused]] const OneThread oneThread;
        return mappedImage(liq, picture, masked);
    };
    if (threads > 1) {
        try {
            return std::async(std::launch::async, map);
        } catch (const std::system_error&) {
        }
    }
    return std::async(std::launch::deferred, map);
}

// The logo in at most 255 visible colours and index 0 where nothing shows:
// the first palette cut from the picture's opaque colours, refined over them,
// then the picture dithered onto it by libimagequant. Empty when it fails.
std::optional<IndexedPicture> quantize(const QuantizerCalls& liq, const RgbaPicture& picture,
                                       const std::vector<std::uint8_t>& masked, bool anyHidden,
                                       unsigned threads) {
    std::future<std::optional<MappedImage>> mapping =
        mapInBackground(liq, picture, masked, threads);
    const std::vector<ColourGroup> opaque = opaqueColours(masked);
    const std::vector<Rgb> shown =
        refinePalette(opaque, medianCut(opaque, kVisibleColours), kRefinementRounds, threads);
    const std::optional<MappedImage> mapped = mapping.get();
    if (!mapped)
        return std::nullopt;

    // The palette handed to libimagequant as a histogram of no more colours
    // than it may keep, which it takes for its palette.
    std::vector<liq_histogram_entry> entries;
    entries.reserve(shown.size() + 1);
    if (anyHidden)
        entries.push_back({liq_color{0, 0, 0, 0}, 1});
    for (const Rgb& c : shown)
        entries.push_back({liq_color{c.r, c.g, c.b, 255}, 1});
    liq_attr* const attr = mapped->attr.get();
    const Histogram chosen(liq.histogramCreate(attr), HistogramFree{liq.histogramDestroy});
    if (!chosen || liq.histogramAddColors(chosen.get(), attr, entries.data(),
                                          static_cast<int>(entries.size()), 0) != LIQ_OK)
        return std::nullopt;
    const Result result = quantized(liq, chosen.get(), attr);
    if (!result)
        return std::nullopt;
    liq.setDitheringLevel(result.get(), 1.0F);

    const std::size_t count = masked.size() / RgbaPicture::kChannels;
    std::vector<std::uint8_t> remapped(count);
    if (liq.writeRemappedImage(result.get(), mapped->image.get(), remapped.data(),
                               remapped.size()) != LIQ_OK)
        return std::nullopt;
    const liq_palette* const palette = liq.getPalette(result.get());

    // Opaque entries take indices 1 upwards in the quantiser's order.
    IndexedPicture out;
    out.width = picture.width;
    out.height = picture.height;
    std::vector<std::uint8_t> index(palette->count, 0);
    int next = 1;
    for (std::size_t i = 0; i < palette->count; ++i) {
        const liq_color& c = palette->entries[i];
        if (c.a < kVisibleAlpha)
            continue;
        if (next > kVisibleColours)
            return std::nullopt;
        index[i] = static_cast<std::uint8_t>(next);
        out.palette[static_cast<std::size_t>(next)] = {c.r, c.g, c.b};
        ++next;
    }
    out.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* const pixel = masked.data() + i * RgbaPicture::kChannels;
        if (pixel[3] == 0)
            continue;
        std::uint8_t entry = remapped[i];
        if (palette->entries[entry].a < kVisibleAlpha)
            entry = static_cast<std::uint8_t>(nearestOpaque(*palette, pixel));
        out.pixels[i] = index[entry];
    }
    return out;
}

} // namespace

std::optional<IndexedPicture> quantizeLogo(const RgbaPicture& picture) {
    return quantizeLogo(picture, quantizerThreads());
}

std::optional<IndexedPicture> quantizeLogo(const RgbaPicture& picture, unsigned threads) {
    const QuantizerCalls* const liq = quantizerCalls();
    if (liq == nullptr)
        return std::nullopt;
    [[maybe_unused]] const OneThread oneThread;
    // The game knows only shown or not: visible pixels go in opaque, the rest
    // as one see-through colour, so the quantiser spends its palette on what
    // shows.
    std::vector<std::uint8_t> masked(picture.pixels.size());
    bool anyHidden = false;
    bool anyVisible = false;
    for (std::size_t at = 0; at + 3 < picture.pixels.size(); at += RgbaPicture::kChannels) {
        if (picture.pixels[at + 3] < kVisibleAlpha) {
            anyHidden = true;
            continue;
        }
        anyVisible = true;
        masked[at] = picture.pixels[at];
        masked[at + 1] = picture.pixels[at + 1];
        masked[at + 2] = picture.pixels[at + 2];
        masked[at + 3] = 255;
    }
    if (!anyVisible) {
        IndexedPicture empty;
        empty.width = picture.width;
        empty.height = picture.height;
        empty.pixels.assign(masked.size() / RgbaPicture::kChannels, 0);
        return empty;
    }
    return quantize(*liq, picture, masked, anyHidden, threads);
}

} // namespace tavrin::media
