#pragma once

#include <QDialog>

class QPushButton;

namespace tavrin {

class JpegPicture;

// The logo size chooser: a game screenshot with the three logo squares and
// one button on each.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    // Shows the window modally and returns the size chosen with one of its
    // buttons, or `size` when it is closed any other way.
    int askSize(int size);

public Q_SLOTS:
    void set256();
    void set128();
    void set64();

private:
    void choose(int size);

    int chosen_ = 0;

    JpegPicture* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};

// The screenshot as stored in the program.
QByteArray chooserPictureJpeg();

} // namespace tavrin
