#pragma once

#include "media/WavCheck.h"

#include <QString>
#include <optional>

class QWidget;

namespace tavrin {

class BackgroundWork;
class Boxes;
namespace desktop {
class FileDialogs;
}

// Where the converted sound of `source` is proposed to go, in the system's
// separators (media::convertedFileBeside()).
QString proposedWavPath(const QString& source);

// Offers to convert the sound in the file `source` (a full path), which the
// check refused with `checked`, into the game's greeting: converts it in
// `work`, off the window's thread (with "Cancelar" when it takes a while),
// asks, in one box that tells first why a WAV was refused (a sound of
// another kind is asked in words of its own), lets the user
// choose where it goes in `dialogs`' save dialog, asks again when the
// greeting would last over 10 s, naming its length and what it adds to the
// package, writes it and checks it as any chosen sound is checked, speaking
// through `boxes`. A sound too long or too large for a greeting is refused
// with its length or size, in the box of the WAV's refusal; a WAV that
// cannot be converted is told its refusal alone. The text for the sound field: the new file's
// path, or a blank when the check refused it; empty when the file holds no
// sound the program reads (nothing is offered), the user said no or
// cancelled, or nothing could be read or written, so the field stays.
std::optional<QString> offerSoundConversion(const QString& source, const media::WavVerdict& checked,
                                            QWidget* parent, Boxes& boxes,
                                            desktop::FileDialogs& dialogs, BackgroundWork& work);

} // namespace tavrin
