// Pictures of every kind a user brings, converted into the game's logo: the
// PCX passes the wizard's own check, has the side the picture earns, is
// see-through exactly where Qt's own scaling of the picture is less than half
// opaque or outside the picture, and keeps its colours.
#include "media/PcxCheck.h"
#include "media/PcxReader.h"
#include "picture/PictureConversion.h"
#include "tests/support/TempDir.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRect>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <span>

namespace fs = std::filesystem;
using namespace tavrin;

namespace {

// A photograph-like scene: sky, sun, hills of smooth noise, and the grain of
// a camera sensor.
QImage photograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0.0, 4.0);
    std::vector<double> bumps(64);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (double& b : bumps)
        b = unit(random);
    const auto noise = [&](double x) {
        const double scaled = x * 12;
        const int i = static_cast<int>(scaled);
        const double t = scaled - i;
        const double s = t * t * (3 - 2 * t);
        return bumps[static_cast<std::size_t>(i) % 64] * (1 - s) +
               bumps[static_cast<std::size_t>(i + 1) % 64] * s;
    };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const double horizon = 0.55 + 0.12 * noise(u) + 0.04 * noise(u * 5 + 3);
            double r, g, b;
            if (v < horizon) {
                const double sun = std::exp(-(std::pow(u - 0.7, 2) + std::pow(v - 0.25, 2)) * 40);
                r = 90 + 120 * v + 150 * sun;
                g = 140 + 80 * v + 120 * sun;
                b = 230 - 40 * v + 40 * sun;
            } else {
                const double depth = (v - horizon) / (1 - horizon);
                const double texture =
                    noise(u * 7 + depth * 3) * 0.6 + noise(u * 31 + v * 17) * 0.4;
                r = 40 + 70 * texture + 40 * depth;
                g = 80 + 90 * texture - 20 * depth;
                b = 30 + 30 * texture;
            }
            const auto channel = [&](double c) {
                return std::clamp(static_cast<int>(std::lround(c + grain(random))), 0, 255);
            };
            row[x] = qRgb(channel(r), channel(g), channel(b));
        }
    }
    return image;
}

// A badge on a transparent ground, with a soft shadow whose alpha crosses
// one half and a faint haze that stays below it.
QImage badgeWithTransparency(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRect(QRectF(0, 0, width, height * 0.15));
    QRadialGradient shadow(QPointF(width * 0.55, height * 0.55), width * 0.5);
    shadow.setColorAt(0, QColor(20, 20, 20, 220));
    shadow.setColorAt(1, QColor(20, 20, 20, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(QPointF(width * 0.55, height * 0.55), width * 0.5, width * 0.5);
    QLinearGradient face(0, height * 0.2, 0, height * 0.8);
    face.setColorAt(0, QColor(230, 60, 40));
    face.setColorAt(1, QColor(120, 20, 90));
    painter.setBrush(face);
    painter.drawEllipse(QPointF(width * 0.5, height * 0.5), width * 0.4, width * 0.4);
    painter.setBrush(QColor(250, 220, 90));
    painter.drawRect(QRectF(width * 0.4, height * 0.3, width * 0.2, height * 0.4));
    return image;
}

// Flat colours and hard edges, the way a drawn logo is.
QImage drawnLogo(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(24, 40, 90));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 200, 40));
    painter.drawRect(QRectF(width * 0.1, height * 0.2, width * 0.5, height * 0.3));
    QLinearGradient band(0, 0, width, 0);
    band.setColorAt(0, QColor(200, 30, 30));
    band.setColorAt(1, QColor(30, 200, 120));
    painter.setBrush(band);
    painter.drawRect(QRectF(0, height * 0.6, width, height * 0.25));
    return image;
}

std::string saved(const QImage& image, const fs::path& path, const char* format) {
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), format, 92));
    return path.string();
}

std::string sample(const char* file) {
    return std::string(TAVRIN_TEST_DATA) + "/media/" + file;
}

struct ConversionCase {
    const char* name;
    // Writes the picture into the folder and names its file.
    std::function<std::string(const fs::path& folder)> make;
    int edge;
    QRect placement; // where the picture lies in the square
    bool opaque;     // no pixel of the picture itself is see-through
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

// The picture as another program would read it: Qt for the formats it knows,
// the wizard's reader for PCX, which Qt does not read.
QImage source(const std::string& path) {
    if (path.ends_with(".pcx")) {
        const QImage picture = readPicture(QString::fromStdString(path));
        EXPECT_FALSE(picture.isNull());
        return picture;
    }
    QImageReader reader(QString::fromStdString(path));
    const QImage picture = reader.read();
    EXPECT_FALSE(picture.isNull()) << reader.errorString().toStdString();
    return picture;
}

// Qt's own scaling of the picture into its place in the square, the rest
// transparent, colours not multiplied by alpha.
QImage reference(const QImage& picture, int edge, const QRect& placement) {
    QImage square(edge, edge, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(
        placement.topLeft(),
        picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(placement.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    return square.convertToFormat(QImage::Format_RGBA8888);
}

class LogoConversion : public ::testing::TestWithParam<ConversionCase> {
protected:
    tavrin::testing::TempDir folder;
};

TEST_P(LogoConversion, GivesTheGamesPcxSeeThroughWhereThePictureIsNot) {
    const ConversionCase& c = GetParam();
    const std::string path = c.make(folder.path());
    const QImage picture = readPicture(QString::fromStdString(path));
    ASSERT_FALSE(picture.isNull());
    const std::optional<std::string> pcx = convertToLogoPcx(picture);
    ASSERT_TRUE(pcx.has_value());
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(pcx->data()),
                                               pcx->size());
    ASSERT_GT(bytes.size(), media::kPcxHeaderSize);
    EXPECT_EQ(media::checkPcxHeader(bytes.first<media::kPcxHeaderSize>()), media::PcxProblems{});
    EXPECT_EQ(bytes[3], 8) << "8 bits";
    EXPECT_EQ(bytes[65], 1) << "in one plane";
    EXPECT_EQ(bytes[bytes.size() - 769], 12) << "the palette follows its marker";

    // Index 0 comes out with alpha 0 from the reader, every other index opaque.
    const std::optional<media::RgbaPicture> logo = media::decodePcx(bytes);
    ASSERT_TRUE(logo.has_value());
    ASSERT_EQ(logo->width, c.edge);
    ASSERT_EQ(logo->height, c.edge);

    const QImage expected = reference(source(path), c.edge, c.placement);
    int wrongMask = 0, seeThroughInside = 0;
    double squaredError = 0;
    int visible = 0;
    for (int y = 0; y < c.edge; ++y) {
        for (int x = 0; x < c.edge; ++x) {
            const std::uint8_t* got = logo->pixels.data() + logo->offset(x, y);
            const std::uint8_t* want = expected.constScanLine(y) + x * 4;
            const bool hidden = want[3] < 128;
            wrongMask += (got[3] == 0) != hidden;
            seeThroughInside += got[3] == 0 && c.placement.contains(x, y);
            if (hidden)
                continue;
            for (int k = 0; k < 3; ++k)
                squaredError += std::pow(got[k] - want[k], 2);
            ++visible;
        }
    }
    EXPECT_EQ(wrongMask, 0) << "pixels where index 0 and less than half opaque disagree";
    if (c.opaque) {
        EXPECT_EQ(seeThroughInside, 0) << "an opaque picture is see-through only around it";
    }
    ASSERT_GT(visible, 0);
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squaredError / (visible * 3.0)));
    RecordProperty("psnr_db", std::to_string(psnr));
    std::printf("%s: PSNR %.2f dB against Qt's scaling\n", c.name, psnr);
    EXPECT_GE(psnr, 30.0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LogoConversion,
    ::testing::Values(
        ConversionCase{"PngWithTransparency",
                       [](const fs::path& f) {
                           return saved(badgeWithTransparency(200, 300), f / "badge.png", "PNG");
                       },
                       256, QRect(42, 0, 171, 256), false},
        ConversionCase{
            "JpegPhotograph",
            [](const fs::path& f) { return saved(photograph(640, 480), f / "photo.jpg", "JPEG"); },
            256, QRect(0, 32, 256, 192), true},
        ConversionCase{
            "Bmp300x200",
            [](const fs::path& f) { return saved(drawnLogo(300, 200), f / "logo.bmp", "BMP"); },
            256, QRect(0, 42, 256, 171), true},
        ConversionCase{"Pcx24Bit",
                       [](const fs::path&) { return sample("imagemagick-24-bit-128x64.pcx"); }, 128,
                       QRect(0, 32, 128, 64), true},
        ConversionCase{"Pcx16Colours",
                       [](const fs::path&) { return sample("netpbm-16-colours-64.pcx"); }, 64,
                       QRect(0, 0, 64, 64), true},
        ConversionCase{
            "Picture40x40",
            [](const fs::path& f) { return saved(drawnLogo(40, 40), f / "small.png", "PNG"); }, 64,
            QRect(0, 0, 64, 64), true},
        ConversionCase{"Picture1000x1000",
                       [](const fs::path& f) {
                           return saved(badgeWithTransparency(1000, 1000), f / "large.png", "PNG");
                       },
                       256, QRect(0, 0, 256, 256), false}),
    [](const ::testing::TestParamInfo<ConversionCase>& row) {
        return std::string(row.param.name);
    });

} // namespace
