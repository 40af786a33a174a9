#include "ui/Theme.h"

#include "ui/WindowFonts.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>

namespace tavrin::theme {

namespace {

// The symbolic colours of the design: a window of no colour paints black, the
// menu colour is the light grey of the classic desktop, the desktop colour
// its blue.
const QColor kNone(0, 0, 0);
const QColor kMenu(0xF0, 0xF0, 0xF0);
const QColor kBackground(0x3A, 0x6E, 0xA5);
const QColor kButtonFace(0xD4, 0xD0, 0xC8);
const QColor kWindow(0xFF, 0xFF, 0xFF);
const QColor kGrayText(0x80, 0x80, 0x80);

QFont sansFont(bool bold) {
    return classicFont(bold);
}

QFont serifFont(bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")});
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

// The desktop's blue, darker: it stands out on the white fields and on the
// grey buttons alike.
const QColor kFocus(0x1C, 0x3F, 0x7A);
constexpr int kFocusWidth = 2;

// The program's look (Fusion, on every system) with a focus frame of its own.
// Fusion draws its focus only once the keyboard has moved it, and faintly;
// a field without a border shows none at all.
class FocusFrameStyle final : public QProxyStyle {
public:
    FocusFrameStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton || element == CE_CheckBox)
            frame(option, painter);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The frame is the style's own; Fusion's faint one would only blur it.
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element == PE_PanelLineEdit || element == PE_Frame)
            frame(option, painter);
    }

private:
    static void frame(const QStyleOption* option, QPainter* painter) {
        if (!(option->state & State_HasFocus) || !(option->state & State_Enabled))
            return;
        painter->save();
        QPen pen(kFocus, kFocusWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->setRenderHint(QPainter::Antialiasing, false);
        const int inset = kFocusWidth / 2;
        painter->drawRect(option->rect.adjusted(inset, inset, -inset, -inset));
        painter->restore();
    }
};

QStyle* focusFrameStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new FocusFrameStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

// A text colour for the enabled states only; disabled controls keep the grey
// that tells they cannot be used.
void setEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role, kGrayText);
}

} // namespace

void applyWindow(QWidget* window) {
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, kNone);
    palette.setColor(QPalette::WindowText, kMenu);
    palette.setColor(QPalette::Button, kButtonFace);
    setEnabledColor(palette, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Base, kWindow);
    setEnabledColor(palette, QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, kBackground);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(sansFont(false));
}

void applyGroup(QGroupBox* group) {
    QPalette palette = group->palette();
    palette.setColor(QPalette::WindowText, kMenu);
    group->setPalette(palette);
    group->setFont(sansFont(true));
}

void applyEdit(QLineEdit* edit) {
    applyFocusFrame(edit);
    // The text keeps clear of the focus frame.
    edit->setTextMargins(kFocusWidth, 0, kFocusWidth, 0);
    QPalette palette = edit->palette();
    setEnabledColor(palette, QPalette::Text, kNone);
    palette.setColor(QPalette::Base, kWindow);
    edit->setPalette(palette);
    edit->setFont(sansFont(true));
}

void applyButton(QPushButton* button) {
    applyFocusFrame(button);
    // Buttons keep the system's text colour whatever their parent's font says.
    QPalette palette = button->palette();
    setEnabledColor(palette, QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Button, kButtonFace);
    button->setPalette(palette);
}

void applyCompileButton(QPushButton* button) {
    QPalette palette = button->palette();
    setEnabledColor(palette, QPalette::ButtonText, Qt::red);
    button->setPalette(palette);
    button->setFont(sansFont(true));
}

void applyMemo(QPlainTextEdit* memo) {
    applyFocusFrame(memo);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Text, kBackground);
    palette.setColor(QPalette::Base, kWindow);
    memo->setPalette(palette);
    memo->setFont(serifFont(true));
}

void applyFocusFrame(QWidget* control) {
    control->setStyle(focusFrameStyle());
}

QColor focusColor() {
    return kFocus;
}

} // namespace tavrin::theme
