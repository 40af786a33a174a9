#include "picture/PictureConversion.h"

#include "media/LogoQuantizer.h"
#include "media/LogoSquare.h"
#include "media/PcxReader.h"
#include "media/PcxWriter.h"

#include <QFile>
#include <QImageReader>
#include <QtGlobal>
#include <cstring>
#include <span>

namespace tavrin {

namespace {

constexpr unsigned char kPcxManufacturer = 10;

QImage fromRgba(const media::RgbaPicture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGBA8888);
    const auto rowBytes = static_cast<std::size_t>(picture.width) * media::RgbaPicture::kChannels;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), picture.pixels.data() + picture.offset(0, y), rowBytes);
    return image;
}

media::RgbaPicture toRgba(const QImage& square) {
    const QImage image = square.convertToFormat(QImage::Format_RGBA8888);
    media::RgbaPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                          static_cast<std::size_t>(picture.height) * media::RgbaPicture::kChannels);
    const auto rowBytes = static_cast<std::size_t>(picture.width) * media::RgbaPicture::kChannels;
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(picture.pixels.data() + picture.offset(0, y), image.constScanLine(y), rowBytes);
    return picture;
}

} // namespace

QImage readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    // Qt reads no PCX; the program's reader takes every kind the wizard meets.
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.front()) == kPcxManufacturer) {
        const std::span<const unsigned char> data(
            reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size()));
        if (const std::optional<media::RgbaPicture> picture = media::decodePcx(data))
            return fromRgba(*picture);
    }
    // The name's extension first (a TGA has no signature), then the content.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

QImage logoSquare(const QImage& picture) {
    const int edge = media::logoEdge(picture.width(), picture.height());
    const media::Placement place = media::placeInSquare(picture.width(), picture.height(), edge);
    // Scaled with the colour weighted by its alpha, so no colour of a
    // transparent pixel bleeds into the edge of what shows; copied into the
    // square row by row, as painting wants more of QtGui than a server
    // without a display may have.
    const QImage scaled =
        picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(place.width, place.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888);
    QImage square(edge, edge, QImage::Format_RGBA8888);
    square.fill(Qt::transparent);
    const auto rowBytes = static_cast<std::size_t>(scaled.width()) * media::RgbaPicture::kChannels;
    for (int y = 0; y < scaled.height(); ++y)
        std::memcpy(square.scanLine(place.y + y) +
                        static_cast<std::size_t>(place.x) * media::RgbaPicture::kChannels,
                    scaled.constScanLine(y), rowBytes);
    return square;
}

std::optional<std::string> convertToLogoPcx(const QImage& picture) {
    const std::optional<media::IndexedPicture> indexed =
        media::quantizeLogo(toRgba(logoSquare(picture)));
    if (!indexed)
        return std::nullopt;
    return media::encodePcx(*indexed);
}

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
    return convertToLogoPcx(picture);
}

} // namespace tavrin
