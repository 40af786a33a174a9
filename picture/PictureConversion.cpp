#include "picture/PictureConversion.h"

#include "media/LogoQuantizer.h"
#include "media/LogoSquare.h"
#include "media/PcxCheck.h"
#include "media/PcxReader.h"
#include "media/PcxWriter.h"

#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QtGlobal>
#include <cmath>
#include <cstring>
#include <new>
#include <span>
#include <vector>

namespace tavrin {

namespace {

constexpr unsigned char kPcxManufacturer = 10;

bool cancelled(const Cancellation* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

PictureRead refused(media::PictureRefusal refusal) {
    PictureRead read;
    read.refusal = refusal;
    return read;
}

// The decoded pixels handed to QImage as they are: a picture near the limit
// is not held twice.
QImage fromRgba(media::RgbaPicture&& picture) {
    auto* const pixels = new std::vector<std::uint8_t>(std::move(picture.pixels));
    return QImage(
        pixels->data(), picture.width, picture.height,
        static_cast<qsizetype>(picture.width) *
            static_cast<qsizetype>(media::RgbaPicture::kChannels),
        QImage::Format_RGBA8888,
        [](void* held) { delete static_cast<std::vector<std::uint8_t>*>(held); }, pixels);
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

// A PCX file whose header `head` holds: the header's size judged before the
// rest of the file is read. Null when the program's reader does not take it.
std::span<const unsigned char, media::kPcxHeaderSize> pcxHeaderOf(const QByteArray& head) {
    return std::span<const unsigned char, media::kPcxHeaderSize>(
        reinterpret_cast<const unsigned char*>(head.constData()), media::kPcxHeaderSize);
}

PictureRead readPcx(QFile& file, const QByteArray& head) {
    const std::span<const unsigned char, media::kPcxHeaderSize> header = pcxHeaderOf(head);
    if (const std::optional<media::PictureRefusal> refusal = media::pcxSizeRefusal(header))
        return refused(*refusal);
    QByteArray bytes = head;
    bytes.reserve(static_cast<qsizetype>(file.size()));
    bytes.append(file.readAll());
    const std::span<const unsigned char> data(
        reinterpret_cast<const unsigned char*>(bytes.constData()),
        static_cast<std::size_t>(bytes.size()));
    std::optional<media::RgbaPicture> picture = media::decodePcx(data);
    PictureRead read;
    if (picture)
        read.image = fromRgba(std::move(*picture));
    return read;
}

// The size a picture of `size` with too many pixels is decoded at, its
// proportions kept.
QSize reduced(const QSize& size) {
    const double pixels = static_cast<double>(size.width()) * size.height();
    const double factor = std::sqrt(static_cast<double>(media::kReducedPicturePixels) / pixels);
    return {std::max(1, static_cast<int>(size.width() * factor)),
            std::max(1, static_cast<int>(size.height() * factor))};
}

// What a JPEG's decoder holds beside the picture it gives, in bytes: a JPEG
// in several scans (progressive, or one scan for each colour) is decoded into
// a whole picture's worth of coefficients first, two bytes for each of every
// component's samples, at the picture's full size whatever size it is
// decoded at. Zero for a JPEG of one scan, whose decoder holds a few lines;
// empty when the headers cannot be followed (the decoder then says no).
std::optional<std::uint64_t> jpegScanBuffer(QFile& file) {
    const auto byteAt = [](const QByteArray& bytes, qsizetype at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]));
    };
    if (file.read(2) != QByteArray("\xFF\xD8", 2))
        return std::nullopt;
    bool progressive = false;
    unsigned frameComponents = 0;
    std::uint64_t samples = 0; // every component's, at the full size
    for (;;) {
        QByteArray marker = file.read(2);
        // Fill bytes may come before a marker.
        while (marker.size() == 2 && byteAt(marker, 0) == 0xFF && byteAt(marker, 1) == 0xFF)
            marker = marker.mid(1) + file.read(1);
        if (marker.size() != 2 || byteAt(marker, 0) != 0xFF)
            return std::nullopt;
        const unsigned kind = byteAt(marker, 1);
        if (kind == 0xD9)
            return std::nullopt;
        const QByteArray lengthBytes = file.read(2);
        if (lengthBytes.size() != 2)
            return std::nullopt;
        const unsigned length = byteAt(lengthBytes, 0) << 8 | byteAt(lengthBytes, 1);
        if (length < 2)
            return std::nullopt;
        const QByteArray segment = file.read(length - 2);
        if (segment.size() != static_cast<qsizetype>(length - 2))
            return std::nullopt;
        // The frame headers: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
        if (kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC) {
            if (segment.size() < 6)
                return std::nullopt;
            progressive = kind == 0xC2 || kind == 0xC6 || kind == 0xCA || kind == 0xCE;
            const std::uint64_t height = byteAt(segment, 1) << 8 | byteAt(segment, 2);
            const std::uint64_t width = byteAt(segment, 3) << 8 | byteAt(segment, 4);
            frameComponents = byteAt(segment, 5);
            if (segment.size() < 6 + 3 * static_cast<qsizetype>(frameComponents))
                return std::nullopt;
            unsigned maxH = 1;
            unsigned maxV = 1;
            for (unsigned c = 0; c < frameComponents; ++c) {
                maxH = std::max(maxH, byteAt(segment, 7 + 3 * c) >> 4);
                maxV = std::max(maxV, byteAt(segment, 7 + 3 * c) & 15U);
            }
            // Each component in whole 8x8 blocks of whole MCUs.
            const std::uint64_t mcuWide = (width + 8 * maxH - 1) / (8 * maxH);
            const std::uint64_t mcuHigh = (height + 8 * maxV - 1) / (8 * maxV);
            for (unsigned c = 0; c < frameComponents; ++c) {
                const unsigned h = std::max(1U, byteAt(segment, 7 + 3 * c) >> 4);
                const unsigned v = std::max(1U, byteAt(segment, 7 + 3 * c) & 15U);
                samples += mcuWide * h * 8 * mcuHigh * v * 8;
            }
        }
        if (kind == 0xDA) {
            if (frameComponents == 0 || segment.isEmpty())
                return std::nullopt;
            const bool severalScans = progressive || byteAt(segment, 0) < frameComponents;
            return severalScans ? samples * 2 : 0;
        }
    }
}

PictureRead readWithQt(const QString& path, const Cancellation* cancel) {
    // The name's extension first (a TGA has no signature), then the content.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Qt's own ceiling for what one picture may take, so a file that gives
    // no size beforehand is still stopped.
    reader.setAllocationLimit(media::kMaxPictureMegabytes);
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.width() > media::kMaxPictureSide || size.height() > media::kMaxPictureSide)
            return refused(media::PictureRefusal::SideTooLarge);
        const auto pixels =
            static_cast<std::size_t>(size.width()) * static_cast<std::size_t>(size.height());
        if (pixels > media::kMaxPicturePixels) {
            // A JPEG decoder gives a smaller picture without making the
            // whole one first; others that offer a smaller size (PNG) make
            // the whole one and scale it.
            if (reader.format() != "jpeg" || !reader.supportsOption(QImageIOHandler::ScaledSize))
                return refused(media::PictureRefusal::TooManyPixels);
            reader.setScaledSize(reduced(size));
        }
        // The coefficients a JPEG of several scans is decoded into count
        // against the same limit as the pixels it gives.
        if (reader.format() == "jpeg") {
            QFile file(path);
            const std::optional<std::uint64_t> held =
                file.open(QIODevice::ReadOnly) ? jpegScanBuffer(file) : std::nullopt;
            const std::uint64_t given =
                pixels > media::kMaxPicturePixels ? media::kReducedPicturePixels : pixels;
            if (held && *held + given * 4 > std::uint64_t{media::kMaxPicturePixels} * 4)
                return refused(media::PictureRefusal::TooManyPixels);
        }
    }
    if (cancelled(cancel)) {
        PictureRead read;
        read.cancelled = true;
        return read;
    }
    PictureRead read;
    read.image = reader.read();
    return read;
}

PictureRead loadUnguarded(const QString& path, const Cancellation* cancel) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (static_cast<quint64>(file.size()) > media::kMaxPictureFileBytes)
        return refused(media::PictureRefusal::FileTooLarge);
    // Qt reads no PCX; the program's reader takes every kind the wizard
    // meets. Its first bytes tell a PCX; the rest is read only for one.
    const QByteArray head = file.read(static_cast<qint64>(media::kPcxHeaderSize));
    if (head.size() == static_cast<qsizetype>(media::kPcxHeaderSize) &&
        static_cast<unsigned char>(head.front()) == kPcxManufacturer) {
        PictureRead read = readPcx(file, head);
        // Qt's readers would take a broken PCX for a picture of another
        // kind (a TGA has no signature) and make noise of it.
        if (!read.image.isNull() || read.refusal || media::pcxHeaderKnown(pcxHeaderOf(head)))
            return read;
    }
    file.close();
    return readWithQt(path, cancel);
}

} // namespace

PictureRead loadPicture(const QString& path, const Cancellation* cancel) {
    PictureRead read;
    try {
        read = loadUnguarded(path, cancel);
    } catch (const std::bad_alloc&) {
        read = refused(media::PictureRefusal::OutOfMemory);
    }
    // A decoder that finished after all is not waited for any longer.
    if (cancelled(cancel)) {
        read = {};
        read.cancelled = true;
    }
    return read;
}

QImage readPicture(const QString& path) {
    return loadPicture(path).image;
}

QImage logoSquare(const QImage& picture) {
    const int edge = media::logoEdge(picture.width(), picture.height());
    const media::Placement place = media::placeInSquare(picture.width(), picture.height(), edge);
    // A picture with transparency is scaled with the colour weighted by its
    // alpha, so no colour of a transparent pixel bleeds into the edge of what
    // shows; an opaque one has no weights to apply and is scaled as it is.
    // Copied into the square row by row, as painting wants more of QtGui
    // than a server without a display may have.
    const QImage source = picture.hasAlphaChannel()
                              ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              : picture.convertToFormat(QImage::Format_RGB32);
    const QImage scaled =
        source.scaled(place.width, place.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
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

std::optional<std::string> convertToLogoPcx(const QImage& picture, const Cancellation* cancel) {
    try {
        const QImage square = logoSquare(picture);
        // Qt answers a failed allocation with a null image, not an exception.
        if (square.isNull() || cancelled(cancel))
            return std::nullopt;
        const std::optional<media::IndexedPicture> indexed = media::quantizeLogo(toRgba(square));
        if (!indexed || cancelled(cancel))
            return std::nullopt;
        return media::encodePcx(*indexed);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

LogoPcx logoPcxFrom(const std::string& path, const Cancellation* cancel) {
    // Qt's readers tell their troubles on standard error in their own words
    // ("libpng error: ..."); the program says in its own that the picture
    // could not be converted.
    const QtMessageHandler earlier =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    PictureRead read = loadPicture(QString::fromStdString(path), cancel);
    qInstallMessageHandler(earlier);
    LogoPcx logo;
    logo.refusal = read.refusal;
    if (!read.image.isNull())
        logo.pcx = convertToLogoPcx(read.image, cancel);
    return logo;
}

std::optional<std::string> logoPcxFromFile(const std::string& path) {
    return logoPcxFrom(path).pcx;
}

} // namespace tavrin
