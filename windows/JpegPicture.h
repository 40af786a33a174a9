#pragma once

#include "media/JpegDecode.h"
#include "ui/Boxes.h"

#include <QByteArray>
#include <QImage>
#include <QWidget>

namespace tavrin {

// A picture control that keeps its picture as JPEG data and decodes it (with
// media::decodeJpeg) the first time it is shown or painted, so a window that is created at start-up
// and maybe never opened costs no decoding. The picture is drawn unscaled at
// the top left corner; the rest of the control shows the window behind it.
class JpegPicture : public QWidget {
    Q_OBJECT
public:
    explicit JpegPicture(QWidget* parent = nullptr);

    // New data is decoded again on the next show or paint.
    void setJpeg(const QByteArray& jpeg);
    const QByteArray& jpeg() const { return jpeg_; }

    // The boxes a failed decoding is reported through: the screen's until
    // others are given, which outlive the control.
    void setBoxes(Boxes& boxes) { boxes_ = &boxes; }

    bool isDecoded() const { return attempted_; }
    // Null until decoded, and after a failed decoding.
    const QImage& image() const { return image_; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void decodeOnce();
    void reportFailure(const media::DecodedJpeg& failed);

    ScreenBoxes screenBoxes_;
    Boxes* boxes_ = &screenBoxes_;
    QByteArray jpeg_;
    QImage image_;
    bool attempted_ = false;
};

// `jpeg` decoded by media::decodeJpeg.
media::DecodedJpeg decodeJpegData(const QByteArray& jpeg);

// A decoded JPEG as a picture of 32-bit pixels; null when it was not decoded.
QImage jpegImage(const media::DecodedJpeg& decoded);

} // namespace tavrin
