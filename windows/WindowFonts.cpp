#include "windows/WindowFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tavrin {

namespace {

QString firstInstalled(const QStringList& candidates) {
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : candidates) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            return family;
        }
    }
    return {};
}

} // namespace

QFont classicFont() {
    QFont font(firstInstalled({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

QFont ledFont(int pixelHeight) {
    // The fourteen-segment faces draw every letter of the title; the
    // seven-segment ones only approximate some.
    const QString led =
        firstInstalled({QStringLiteral("DSEG14 Classic"), QStringLiteral("DSEG14 Modern"),
                        QStringLiteral("DSEG7 Classic")});
    QFont font;
    if (led.isEmpty()) {
        font = QFont(firstInstalled(
            {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")}));
        font.setStyleHint(QFont::Monospace);
        font.setBold(true);
    } else {
        font = QFont(led);
    }
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace tavrin
