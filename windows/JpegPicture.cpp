#include "windows/JpegPicture.h"

#include "ui/Boxes.h"
#include "wording/ChooserText.h"

#include <QPainter>
#include <QTimer>
#include <cstddef>
#include <cstdint>

namespace tavrin {

media::DecodedJpeg decodeJpegData(const QByteArray& jpeg) {
    return media::decodeJpeg(reinterpret_cast<const std::uint8_t*>(jpeg.constData()),
                             static_cast<std::size_t>(jpeg.size()));
}

QImage jpegImage(const media::DecodedJpeg& decoded) {
    if (!decoded.decoded())
        return {};
    // The decoded rows, tightly packed, read as Qt's 24-bit format and copied
    // out before the pixels go.
    return QImage(decoded.rgb.data(), decoded.width, decoded.height, decoded.width * 3,
                  QImage::Format_RGB888)
        .convertToFormat(QImage::Format_RGB32);
}

JpegPicture::JpegPicture(QWidget* parent) : QWidget(parent) {}

void JpegPicture::setJpeg(const QByteArray& jpeg) {
    jpeg_ = jpeg;
    image_ = QImage();
    attempted_ = false;
    if (isVisible()) {
        decodeOnce();
        update();
    }
}

void JpegPicture::showEvent(QShowEvent* event) {
    decodeOnce();
    QWidget::showEvent(event);
}

void JpegPicture::paintEvent(QPaintEvent* /*event*/) {
    // A grab of a window that was never shown paints without showing.
    decodeOnce();
    if (image_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void JpegPicture::decodeOnce() {
    if (attempted_) {
        return;
    }
    attempted_ = true;
    const media::DecodedJpeg decoded = decodeJpegData(jpeg_);
    if (!decoded.decoded()) {
        reportFailure(decoded);
        return;
    }
    image_ = jpegImage(decoded);
}

void JpegPicture::reportFailure(const media::DecodedJpeg& failed) {
    // Not from inside a show or paint event: a modal box there would paint
    // and show on top of a half-drawn window. The window stays usable
    // without its picture.
    const QString text =
        QString::fromStdString(chooserPictureFailureText(failed.failure, failed.library));
    QTimer::singleShot(0, this, [this, text] { boxes_->showMessage(text); });
}

} // namespace tavrin
