#include "windows/JpegPicture.h"

#include "ui/Boxes.h"
#include "windows/JpegDecode.h"
#include "wording/ChooserText.h"

#include <QPainter>
#include <QTimer>

namespace tavrin {

QString pictureFailureText(const QString& detail) {
    return QString::fromStdString(chooserPictureFailureText(detail.toStdString()));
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
    QString detail;
    const QImage decoded = decodeJpeg(jpeg_, &detail);
    if (decoded.isNull()) {
        reportFailure(detail);
        return;
    }
    image_ = decoded.convertToFormat(QImage::Format_RGB32);
}

void JpegPicture::reportFailure(const QString& detail) {
    // Not from inside a show or paint event: a modal box there would paint
    // and show on top of a half-drawn window. The window stays usable
    // without its picture.
    QTimer::singleShot(0, this,
                       [this, text = pictureFailureText(detail)] { boxes_->showMessage(text); });
}

} // namespace tavrin
