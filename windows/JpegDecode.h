#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace tavrin {

// Decodes a JPEG held in memory with libjpeg itself, so the picture does not
// depend on which image plugins the Qt installation happens to carry.
// On failure returns a null image and, when error is given, libjpeg's own
// description of what went wrong. A damaged or cut-short stream counts as a
// failure rather than a picture padded with grey.
QImage decodeJpeg(const QByteArray& data, QString* error);

} // namespace tavrin
