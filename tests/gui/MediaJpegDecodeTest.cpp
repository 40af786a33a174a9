#include "media/JpegDecode.h"
#include "tests/support/Media.h"
#include "windows/JpegPicture.h"
#include "windows/Unit3.h"

#include <gtest/gtest.h>

using tavrin::chooserPictureJpeg;
using tavrin::decodeJpegData;
using tavrin::media::DecodedJpeg;
using tavrin::media::JpegFailure;

TEST(JpegDecode, EmbeddedScreenshotDecodesToFullScreen) {
    const QByteArray jpeg = chooserPictureJpeg();
    ASSERT_FALSE(jpeg.isEmpty()) << "the picture is not compiled into the program";
    const DecodedJpeg decoded = decodeJpegData(jpeg);
    EXPECT_EQ(decoded.failure, JpegFailure::None);
    EXPECT_EQ(decoded.width, 640);
    EXPECT_EQ(decoded.height, 480);
    EXPECT_EQ(decoded.rgb.size(), std::size_t{640} * 480 * 3);
    EXPECT_EQ(tavrin::jpegImage(decoded).size(), QSize(640, 480));
}

namespace {

QByteArray bytes(const std::string& made) {
    return QByteArray(made.data(), static_cast<qsizetype>(made.size()));
}

QByteArray withDimensions(const QByteArray& jpeg, quint16 width, quint16 height) {
    return bytes(tavrin::testing::withJpegDimensions(jpeg.toStdString(), width, height));
}

// The picture with the marker of its first frame header changed to `marker`.
QByteArray withFrameMarker(char marker) {
    QByteArray jpeg = chooserPictureJpeg();
    const qsizetype frame = jpeg.indexOf("\xFF\xC0");
    if (frame >= 0)
        jpeg[frame + 1] = marker;
    return jpeg;
}

// The picture with two bytes in the middle of its coded data made a marker
// that has no place there.
QByteArray withStrayMarker() {
    QByteArray jpeg = chooserPictureJpeg();
    const qsizetype at = jpeg.size() / 2;
    jpeg[at] = '\xFF';
    jpeg[at + 1] = '\xC4';
    return jpeg;
}

struct BrokenJpeg {
    const char* name;
    QByteArray (*make)();
    JpegFailure failure;
};

void PrintTo(const BrokenJpeg& broken, std::ostream* out) {
    *out << broken.name;
}

class JpegDecodeFailure : public ::testing::TestWithParam<BrokenJpeg> {};

} // namespace

TEST_P(JpegDecodeFailure, GivesNoPictureAndSaysWhy) {
    const DecodedJpeg decoded = decodeJpegData(GetParam().make());
    EXPECT_EQ(decoded.failure, GetParam().failure);
    EXPECT_FALSE(decoded.decoded());
    EXPECT_TRUE(decoded.rgb.empty());
    EXPECT_TRUE(decoded.library.empty());
    EXPECT_TRUE(tavrin::jpegImage(decoded).isNull());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JpegDecodeFailure,
    ::testing::Values(
        BrokenJpeg{"Empty", [] { return QByteArray(); }, JpegFailure::NotAJpeg},
        BrokenJpeg{"NotAJpeg", [] { return QByteArray("not a picture"); }, JpegFailure::NotAJpeg},
        BrokenJpeg{"AStartOnly", [] { return chooserPictureJpeg().left(2); },
                   JpegFailure::CutShort},
        BrokenJpeg{"HeaderOnly", [] { return chooserPictureJpeg().left(300); },
                   JpegFailure::CutShort},
        BrokenJpeg{"CutShort",
                   [] {
                       const QByteArray whole = chooserPictureJpeg();
                       return whole.left(whole.size() / 2);
                   },
                   JpegFailure::CutShort},
        BrokenJpeg{"TwelveBitSamples",
                   [] {
                       return bytes(tavrin::testing::withJpegPrecision(
                           chooserPictureJpeg().toStdString(), 12));
                   },
                   JpegFailure::Unsupported},
        BrokenJpeg{"LosslessProcess", [] { return withFrameMarker('\xC3'); },
                   JpegFailure::Unsupported},
        BrokenJpeg{"HugeDimensions",
                   [] { return withDimensions(chooserPictureJpeg(), 60000, 60000); },
                   JpegFailure::TooLarge},
        BrokenJpeg{"ZeroWidth", [] { return withDimensions(chooserPictureJpeg(), 0, 480); },
                   JpegFailure::Damaged},
        BrokenJpeg{"StrayMarker", [] { return withStrayMarker(); }, JpegFailure::Damaged}),
    [](const ::testing::TestParamInfo<BrokenJpeg>& row) { return std::string(row.param.name); });
