#include "ui/WindowFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace tavrin {

QFont classicFont(bool bold) {
    // "MS Sans Serif" at 8 points is 11 pixels high; Liberation Sans has the
    // classic desktop's metrics and DejaVu Sans is always there.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QFont ledFont(int pixelHeight) {
    // The fourteen-segment faces draw every letter of the title; the
    // seven-segment ones only approximate some.
    const QStringList led{QStringLiteral("DSEG14 Classic"), QStringLiteral("DSEG14 Modern"),
                          QStringLiteral("DSEG7 Classic")};
    QFont font;
    bool installed = false;
    for (const QString& family : led)
        installed = installed || QFontDatabase::hasFamily(family);
    if (installed) {
        font.setFamilies(led);
    } else {
        font.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
        font.setStyleHint(QFont::Monospace);
        font.setBold(true);
    }
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace tavrin
