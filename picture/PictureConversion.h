#pragma once

#include "media/PictureLimits.h"

#include <QImage>
#include <QString>
#include <atomic>
#include <optional>
#include <string>

// Any picture made into the game's logo: QtGui's QImage reads and scales it
// (no QGuiApplication, no display: the command line uses it on servers), the
// core picks its 256 colours and writes the PCX.
namespace tavrin {

// Set from another thread to ask a long piece of work to give up at its next
// step; the work then gives nothing.
using Cancellation = std::atomic<bool>;

// What reading a picture gave: the picture, or why there is none.
struct PictureRead {
    QImage image;
    // Set when the picture was refused for its size or for want of memory
    // rather than for not being a picture.
    std::optional<media::PictureRefusal> refusal;
    bool cancelled = false;
};

// The picture in the file at `path`, read with the program's own PCX reader
// when the file's first bytes are a PCX's and with Qt's image readers
// otherwise. The file's size and the picture's declared size are judged
// (media/PictureLimits.h) before anything is decoded; a picture within the
// sides but with too many pixels is decoded at a smaller size where its
// decoder can, and refused where it cannot. Runs out of memory as a refusal,
// never as an exception. Safe on any thread.
PictureRead loadPicture(const QString& path, const Cancellation* cancel = nullptr);

// The picture loadPicture gives, or a null image when there is none.
QImage readPicture(const QString& path);

// The logo's square at the side the picture earns, the picture scaled into it
// with a smooth filter, its proportions kept and centred; the rest of the
// square is transparent.
QImage logoSquare(const QImage& picture);

// The bytes of the game's PCX for `picture`: its logo square in at most 255
// colours, index 0 wherever the square is less than half opaque. Empty if the
// colours could not be chosen, memory ran out, or `cancel` was set.
std::optional<std::string> convertToLogoPcx(const QImage& picture,
                                            const Cancellation* cancel = nullptr);

// What converting a picture's file gave: the PCX's bytes, or why there are
// none.
struct LogoPcx {
    std::optional<std::string> pcx;
    std::optional<media::PictureRefusal> refusal;
};

// The game's PCX for the picture in the file at `path`, quietly as
// logoPcxFromFile, with the reason when the picture was refused. With
// `cancel` set meanwhile, nothing.
LogoPcx logoPcxFrom(const std::string& path, const Cancellation* cancel = nullptr);

// The same for the picture in the file at `path`, quietly: Qt's readers'
// own complaints are not shown. Empty when the file holds no picture the
// program reads, or its colours could not be chosen.
std::optional<std::string> logoPcxFromFile(const std::string& path);

} // namespace tavrin
