#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::media {

// Why a JPEG could not be decoded, for the words to say.
enum class JpegFailure {
    None,
    // libjpeg could not be loaded, or lacks a call (`DecodedJpeg::library`
    // says which, in the system's words).
    LibraryMissing,
    // Nothing in it, or it does not start as a JPEG does.
    NotAJpeg,
    // It ends before the picture does.
    CutShort,
    // A JPEG of a kind libjpeg does not decode: another precision than 8
    // bits, a coding process or a feature it lacks.
    Unsupported,
    // Larger than the decoder takes, or than the memory there is.
    TooLarge,
    // Anything else in it that libjpeg cannot make sense of.
    Damaged,
};

// A decoded JPEG: three bytes a pixel (red, green, blue), rows from the top,
// or no pixels and why.
struct DecodedJpeg {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
    JpegFailure failure = JpegFailure::None;
    std::string library;

    bool decoded() const { return failure == JpegFailure::None; }
};

// Decodes a JPEG held in memory with libjpeg itself, so the picture does not
// depend on which image plugins a toolkit happens to carry. A damaged or
// cut-short stream counts as a failure rather than a picture padded with grey.
DecodedJpeg decodeJpeg(const std::uint8_t* data, std::size_t size);

} // namespace tavrin::media
