#pragma once

#include <cstddef>
#include <span>

// What kind of picture a file's first bytes say it holds, so that a refusal
// can name what the user gave rather than what its name suggests.
namespace tavrin::media {

// Enough of a file's beginning to tell every kind below.
inline constexpr std::size_t kPictureKindHeadSize = 32;

enum class PictureKind {
    Pcx,  // ZSoft's header: 10, a version, an encoding and a pixel depth it knows
    Png,  // the PNG signature
    Jpeg, // a start of image and the first marker
    Gif,  // GIF87a or GIF89a
    Bmp,  // BM and an information header of a known size
    Tiff, // II*0 or MM0*
    WebP, // RIFF, WEBP
    None, // nothing a picture of these kinds begins with
};

// The kind `head`, a file's first bytes (kPictureKindHeadSize are enough),
// begins with.
PictureKind pictureKindOf(std::span<const unsigned char> head);

} // namespace tavrin::media
