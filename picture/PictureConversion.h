#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string>

// Any picture made into the game's logo: QtGui's QImage reads and scales it
// (no QGuiApplication, no display: the command line uses it on servers), the
// core picks its 256 colours and writes the PCX.
namespace tavrin {

// The picture in the file at `path`, read with the program's own PCX reader
// when the file is a PCX and with Qt's image readers otherwise. A null image
// when the file holds no picture either can read.
QImage readPicture(const QString& path);

// The logo's square at the side the picture earns, the picture scaled into it
// with a smooth filter, its proportions kept and centred; the rest of the
// square is transparent.
QImage logoSquare(const QImage& picture);

// The bytes of the game's PCX for `picture`: its logo square in at most 255
// colours, index 0 wherever the square is less than half opaque. Empty if the
// colours could not be chosen.
std::optional<std::string> convertToLogoPcx(const QImage& picture);

// The same for the picture in the file at `path`, quietly: Qt's readers'
// own complaints are not shown. Empty when the file holds no picture the
// program reads, or its colours could not be chosen.
std::optional<std::string> logoPcxFromFile(const std::string& path);

} // namespace tavrin
