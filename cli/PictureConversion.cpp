#include "cli/PictureConversion.h"

#include "media/LogoQuantizer.h"
#include "media/LogoSquare.h"
#include "media/PcxReader.h"
#include "media/PcxWriter.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtGlobal>
#include <cstring>
#include <span>

namespace tavrin::cli {

namespace {

constexpr unsigned char kPcxManufacturer = 10;

// Qt reads no PCX; the core's reader takes every kind met in practice.
QImage readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.front()) == kPcxManufacturer) {
        const std::span<const unsigned char> data(
            reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size()));
        if (const std::optional<media::RgbaPicture> picture = media::decodePcx(data)) {
            QImage image(picture->width, picture->height, QImage::Format_RGBA8888);
            const auto rowBytes =
                static_cast<std::size_t>(picture->width) * media::RgbaPicture::kChannels;
            for (int y = 0; y < picture->height; ++y)
                std::memcpy(image.scanLine(y), picture->pixels.data() + picture->offset(0, y),
                            rowBytes);
            return image;
        }
    }
    // The name's extension first (a TGA has no signature), then the content.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

// The logo's square, the picture scaled into it smoothly with its colour
// weighted by its alpha, proportions kept and centred, the rest transparent:
// as the wizard makes it, with rows copied where the wizard paints, since
// painting wants more of QtGui than a server without a display may have.
media::RgbaPicture logoSquare(const QImage& picture) {
    const int edge = media::logoEdge(picture.width(), picture.height());
    const media::Placement place = media::placeInSquare(picture.width(), picture.height(), edge);
    const QImage scaled =
        picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(place.width, place.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888);
    media::RgbaPicture square;
    square.width = edge;
    square.height = edge;
    square.pixels.assign(static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge) *
                             media::RgbaPicture::kChannels,
                         0);
    const auto rowBytes = static_cast<std::size_t>(scaled.width()) * media::RgbaPicture::kChannels;
    for (int y = 0; y < scaled.height(); ++y)
        std::memcpy(square.pixels.data() + square.offset(place.x, place.y + y),
                    scaled.constScanLine(y), rowBytes);
    return square;
}

} // namespace

std::optional<std::string> logoPcxFromFile(const std::string& path) {
    // Qt's readers tell their troubles on standard error in their own words
    // ("libpng error: ..."); the program says in its own that the picture
    // could not be converted.
    const QtMessageHandler earlier =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QImage picture = readPicture(QString::fromStdString(path));
    qInstallMessageHandler(earlier);
    if (picture.isNull())
        return std::nullopt;
    const std::optional<media::IndexedPicture> indexed = media::quantizeLogo(logoSquare(picture));
    if (!indexed)
        return std::nullopt;
    return media::encodePcx(*indexed);
}

} // namespace tavrin::cli
