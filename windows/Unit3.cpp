#include "windows/Unit3.h"

#include "media/LogoTexture.h"
#include "ui/Theme.h"
#include "ui/WindowFonts.h"
#include "windows/JpegPicture.h"
#include "windows/LogoPreview.h"
#include "wording/ChooserText.h"

#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <span>

// The picture is compiled into the library; a static library only keeps the
// resource if something calls its initialiser, which has to be named outside
// any namespace.
static void initChooserResources() {
    Q_INIT_RESOURCE(chooser);
}

namespace tavrin {

namespace {

// Client area for an outer size of 653 x 520 with a sizeable tool-window
// frame: 4 pixels of border on each side and a 16-pixel small caption.
constexpr int clientWidth = 645;
constexpr int clientHeight = 496;

struct ButtonDesign {
    const char* name;
    int size; // the logo size it chooses, which its caption names
    QRect geometry;
};

// The picture is an 800 x 600 game screen shown at 640 x 480.
constexpr double kPictureScale = 640.0 / 800.0;

QPushButton* makeButton(QWidget* parent, const ButtonDesign& design) {
    auto* button = new QPushButton(QString::fromStdString(sizeCaption(design.size)), parent);
    button->setObjectName(QString::fromUtf8(design.name));
    button->setGeometry(design.geometry);
    theme::applyFocusFrame(button);
    return button;
}

} // namespace

QByteArray chooserPictureJpeg() {
    initChooserResources();
    QFile file(QStringLiteral(":/tavrin/chooser.jpg"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

QRectF logoSquareInPicture(int size) {
    return {12 * kPictureScale, 150 * kPictureScale, size * kPictureScale, size * kPictureScale};
}

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QString::fromStdString(chooserTitle()));
    setFont(classicFont());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    move(179, 141);
    resize(clientWidth, clientHeight);

    Image1 = new JpegPicture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 641, 481);
    Image1->setJpeg(chooserPictureJpeg());

    // Over the picture, under the buttons.
    preview_ = new LogoPreview(this);
    preview_->setObjectName(QStringLiteral("LogoPreview"));
    preview_->setGeometry(Image1->geometry());

    // Each button sits on the label of the square it names.
    Button1 = makeButton(this, {"Button1", 256, QRect(136, 288, 81, 17)});
    Button2 = makeButton(this, {"Button2", 128, QRect(72, 200, 49, 17)});
    Button3 = makeButton(this, {"Button3", 64, QRect(24, 136, 41, 17)});
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);

    connect(Button1, &QPushButton::clicked, this, &TForm3::set256);
    connect(Button2, &QPushButton::clicked, this, &TForm3::set128);
    connect(Button3, &QPushButton::clicked, this, &TForm3::set64);
    for (QPushButton* button : {Button1, Button2, Button3})
        button->installEventFilter(this);
}

int TForm3::askSize(int size, const std::string& logo) {
    chosen_ = size;
    hovered_ = nullptr;
    textures_.clear();
    gameLogo_.reset();
    otherLogo_ = QImage();
    QFile file(QString::fromStdString(logo));
    if (!logo.empty() && file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        gameLogo_ = media::decodeGameLogo(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())));
    }
    // A PCX the game takes at no size is shown as it is.
    if (!gameLogo_)
        otherLogo_ = readLogo(logo);
    preview_->setLogo({});
    updatePreview();
    exec();
    return chosen_;
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Enter:
        hovered_ = qobject_cast<QPushButton*>(watched);
        updatePreview();
        break;
    case QEvent::Leave:
        if (hovered_ == watched)
            hovered_ = nullptr;
        updatePreview();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        updatePreview();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::updatePreview() {
    QPushButton* shown = hovered_;
    if (shown == nullptr)
        for (QPushButton* button : {Button1, Button2, Button3})
            if (button->hasFocus())
                shown = button;
    if (shown == nullptr) {
        preview_->showIn(std::nullopt);
        return;
    }
    const int size = shown == Button1 ? 256 : shown == Button2 ? 128 : 64;
    preview_->setLogo(previewAt(size));
    preview_->showIn(logoSquareInPicture(size));
}

QImage TForm3::previewAt(int size) {
    if (!gameLogo_)
        return otherLogo_;
    auto made = textures_.find(size);
    if (made == textures_.end())
        made = textures_.emplace(size, textureImage(media::logoTextureAt(*gameLogo_, size))).first;
    return made->second;
}

void TForm3::set256() {
    choose(256);
}

void TForm3::set128() {
    choose(128);
}

void TForm3::set64() {
    choose(64);
}

void TForm3::choose(int size) {
    chosen_ = size;
    accept();
}

} // namespace tavrin
