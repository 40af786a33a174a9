#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tavrin {

class BackgroundWork;
class Boxes;
namespace desktop {
class FileDialogs;
}

// The question put when a chosen picture is not a PCX the game can take.
QString conversionQuestion();
// The title of the dialog that asks where the converted picture goes.
QString conversionSaveTitle();
// Where the converted picture of `source` is proposed to go, in the system's
// separators (media::convertedFileBeside()).
QString proposedPcxPath(const QString& source);

// Offers to convert `picture`, read from the file `source`, into the game's
// PCX: asks, in one box after the check's `refusals` of the file, if any, lets the user choose
// where it goes in `dialogs`' save dialog, writes it there and checks it as any chosen picture is
// checked, speaking through `boxes`; the conversion itself runs in `work`, off the window's thread.
// The text for the image field: the new file's path, or a blank when the check refused it; empty
// when the user said no or cancelled, or nothing could be written, so the field stays.
std::optional<QString> offerConversion(const QImage& picture, const QString& source,
                                       const std::vector<std::string>& refusals, QWidget* parent,
                                       Boxes& boxes, desktop::FileDialogs& dialogs,
                                       BackgroundWork& work);

} // namespace tavrin
