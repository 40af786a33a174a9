#include "ui/Theme.h"

#include "ui/WindowFonts.h"

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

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
    QPalette palette = edit->palette();
    setEnabledColor(palette, QPalette::Text, kNone);
    palette.setColor(QPalette::Base, kWindow);
    edit->setPalette(palette);
    edit->setFont(sansFont(true));
}

void applyButton(QPushButton* button) {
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
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Text, kBackground);
    palette.setColor(QPalette::Base, kWindow);
    memo->setPalette(palette);
    memo->setFont(serifFont(true));
}

} // namespace tavrin::theme
