#include "media/PictureKind.h"

#include <string_view>

namespace tavrin::media {

namespace {

bool tagAt(std::span<const unsigned char> head, std::size_t at, std::string_view tag) {
    if (head.size() < at + tag.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (head[at + i] != static_cast<unsigned char>(tag[i]))
            return false;
    }
    return true;
}

bool pcxHead(std::span<const unsigned char> head) {
    if (head.size() < 4 || head[0] != 0x0A)
        return false;
    const unsigned version = head[1];
    const unsigned encoding = head[2];
    const unsigned bits = head[3];
    return (version == 0 || (version >= 2 && version <= 5)) && encoding <= 1 &&
           (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

// "BM" alone begins many a text: the information header that follows it has
// one of a few sizes.
bool bmpHead(std::span<const unsigned char> head) {
    if (!tagAt(head, 0, "BM") || head.size() < 18)
        return false;
    const unsigned long size = head[14] | (head[15] << 8) | (head[16] << 16) |
                               (static_cast<unsigned long>(head[17]) << 24);
    for (const unsigned long known : {12UL, 16UL, 40UL, 52UL, 56UL, 64UL, 108UL, 124UL})
        if (size == known)
            return true;
    return false;
}

} // namespace

PictureKind pictureKindOf(std::span<const unsigned char> head) {
    if (tagAt(head, 0, "\x89PNG\r\n\x1A\n"))
        return PictureKind::Png;
    if (head.size() >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return PictureKind::Jpeg;
    if (tagAt(head, 0, "GIF87a") || tagAt(head, 0, "GIF89a"))
        return PictureKind::Gif;
    if (bmpHead(head))
        return PictureKind::Bmp;
    if (tagAt(head, 0, std::string_view("II*\0", 4)) ||
        tagAt(head, 0, std::string_view("MM\0*", 4)))
        return PictureKind::Tiff;
    if (tagAt(head, 0, "RIFF") && tagAt(head, 8, "WEBP"))
        return PictureKind::WebP;
    if (pcxHead(head))
        return PictureKind::Pcx;
    return PictureKind::None;
}

} // namespace tavrin::media
