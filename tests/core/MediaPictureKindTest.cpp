// A file's first bytes tell the kind of picture it holds, and only a picture's
// first bytes do: a text beginning "BM" is no bitmap.
#include "media/PictureKind.h"
#include "tests/support/Media.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using tavrin::media::PictureKind;

struct KindRow {
    const char* title;
    std::string head;
    PictureKind kind;
};

class PictureKinds : public ::testing::TestWithParam<KindRow> {};

TEST_P(PictureKinds, AreToldByTheFirstBytes) {
    const std::string& head = GetParam().head;
    EXPECT_EQ(tavrin::media::pictureKindOf(
                  {reinterpret_cast<const unsigned char*>(head.data()), head.size()}),
              GetParam().kind);
}

std::string bmpHead(unsigned char infoSize) {
    std::string head = "BM" + std::string(16, '\0');
    head[14] = static_cast<char>(infoSize);
    return head;
}

std::string pcxHead(char version, char encoding, char bits) {
    return std::string{'\x0A', version, encoding, bits} + std::string(28, '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Heads, PictureKinds,
    ::testing::Values(
        KindRow{"Png", std::string("\x89PNG\r\n\x1A\n", 8) + "\0\0\0\rIHDR", PictureKind::Png},
        KindRow{"PngCutShort", "\x89PNG", PictureKind::None},
        KindRow{"Jpeg", "\xFF\xD8\xFF\xE0", PictureKind::Jpeg},
        KindRow{"Gif87", "GIF87a", PictureKind::Gif}, KindRow{"Gif89", "GIF89a", PictureKind::Gif},
        KindRow{"BmpWindows", bmpHead(40), PictureKind::Bmp},
        KindRow{"BmpVersion5", bmpHead(124), PictureKind::Bmp},
        KindRow{"TextBeginningBM", "BMW es un coche, no una imagen", PictureKind::None},
        KindRow{"TiffIntel", std::string("II*\0", 4), PictureKind::Tiff},
        KindRow{"TiffMotorola", std::string("MM\0*", 4), PictureKind::Tiff},
        KindRow{"WebP", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), PictureKind::WebP},
        KindRow{"Wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16), PictureKind::None},
        KindRow{"TheGamesPcx", tavrin::testing::pcxBytes(64, 64).substr(0, 32), PictureKind::Pcx},
        KindRow{"ASixteenColourPcx", tavrin::testing::pcxBytes(64, 64, 4).substr(0, 32),
                PictureKind::Pcx},
        KindRow{"ANewlineFirst", pcxHead('\x0A', '\x0A', '\x0A'), PictureKind::None},
        KindRow{"AnUnknownPcxVersion", pcxHead(1, 1, 8), PictureKind::None},
        KindRow{"Empty", "", PictureKind::None}),
    [](const auto& row) { return std::string(row.param.title); });

} // namespace
