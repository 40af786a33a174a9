#pragma once

#include <QDialog>

class QPushButton;

namespace tavrin {

class JpegPicture;

// The logo size chooser: a game screenshot with the three logo squares and
// one button on each. The caller sets tamano_logo to 256 before opening it, so
// closing the window without a choice keeps 256.
class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

public Q_SLOTS:
    void set256();
    void set128();
    void set64();

private:
    void choose(int size);

    JpegPicture* Image1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
};

// The screenshot as stored in the program.
QByteArray chooserPictureJpeg();

} // namespace tavrin
