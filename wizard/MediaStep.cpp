// Step 2's media: the "Buscar" dialogs' judgement of the files they give,
// the conversions offered for those the game cannot take, and the same
// judgement of typed paths at Next.
#include "media/PcxCheck.h"
#include "media/WavCheck.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "ui/Boxes.h"
#include "wizard/BackgroundWork.h"
#include "wizard/ConversionOffer.h"
#include "wizard/Guarded.h"
#include "wizard/OpenDialog.h"
#include "wizard/SoundOffer.h"
#include "wizard/Unit1.h"
#include "wording/MediaText.h"
#include "wording/PictureText.h"
#include "wording/WizardText.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

namespace tavrin {

namespace {

const QString kBlank = QStringLiteral(" ");

std::string toStd(const QString& text) {
    return text.toStdString();
}

} // namespace

QString TForm1::dialogFolder() const {
    return QString::fromStdString(platform::resolvePath(state_.job.cursor().folder()));
}

// Typed paths are judged as the "Buscar" dialogs judge the files they give,
// with the same messages and the same conversion offer: a path typed or
// pasted must not reach the game's tool unchecked. A path with no file
// behind it is left to the package step, which names what is missing.
bool TForm1::checkTypedMedia() {
    // Relative paths are taken from the game folder, as the package step takes them.
    state_.job.cursor().enter(state_.game().paths().base());
    const QString picture = ruta_foto->text();
    if (platform::fileExists(state_.job.cursor().path(toStd(picture)))) {
        pillarruta(picture, boxes());
        offerChosenPictureConversion();
        if (!pictureTaken())
            return false;
    }
    if (!checksound->isChecked())
        return true;
    const QString sound = ruta_audio->text();
    return !platform::fileExists(state_.job.cursor().path(toStd(sound))) ||
           judgeSound(sound, boxes()) || offerChosenSoundConversion();
}

// Whether the image field now names a PCX the game takes: the file checked,
// or the conversion made of it. Quietly: whatever was wrong has been said.
bool TForm1::pictureTaken() const {
    try {
        return media::checkPcxFile(state_.job.cursor().path(toStd(ruta_foto->text()))).empty();
    } catch (const platform::IoFailure&) {
        return false;
    }
}

// The picture's "Buscar"; a picture the game cannot take is offered for
// conversion once the dialog has closed.
void TForm1::dialogoabrir() {
    OpenDialog1->execute(this, dialogFolder(), *environment_.fileDialogs, boxes());
    offerChosenPictureConversion();
}

void TForm1::offerChosenPictureConversion() {
    if (toConvert_.isNull())
        return;
    const QImage picture = std::exchange(toConvert_, QImage());
    const std::vector<std::string> refusals = std::exchange(pictureRefusals_, {});
    const std::optional<QString> field = offerConversion(
        picture, toConvertFrom_, refusals, this, boxes(), *environment_.fileDialogs, *pictureWork_);
    // A file the check refused stays in the field only until the answer.
    if (field || !refusals.empty())
        ruta_foto->setText(field.value_or(kBlank));
}

// The sound's "Buscar"; a sound the game cannot take is offered for
// conversion once the dialog has closed.
void TForm1::buscaraudio() {
    OpenDialog2->execute(this, dialogFolder(), *environment_.fileDialogs, boxes());
    offerChosenSoundConversion();
}

// True when the sound's field got a greeting the game takes.
bool TForm1::offerChosenSoundConversion() {
    if (soundToConvert_.isEmpty())
        return false;
    const QString source = std::exchange(soundToConvert_, QString());
    const std::optional<QString> field = offerSoundConversion(
        source, soundVerdict_, this, boxes(), *environment_.fileDialogs, *pictureWork_);
    // The refused file stayed in the field until the answer.
    ruta_audio->setText(field.value_or(kBlank));
    return field && !field->trimmed().isEmpty();
}

// The picture dialog shows: its next opening offers the pattern again.
void TForm1::setproperties1() {
    OpenDialog1->setFileName(QString::fromStdString(pictureDialogTexts().offeredName));
}

// The sound dialog shows: likewise.
void TForm1::setproperties2() {
    OpenDialog2->setFileName(QString::fromStdString(soundDialogTexts().offeredName));
}

// A picture confirmed: a PCX's header decides whether it goes into the
// field. A picture of another kind, or a PCX the header refuses, is kept to
// be offered for conversion, when it can be read; the header's messages then
// wait for the offer's box, and the field shows the file until the answer. A
// PCX that cannot be read is told them at once. One refused for its size
// says so, rather than earning the PCX header's verdicts on bytes that are no
// PCX header. Pictures are read off the window's thread; cancelling the
// reading leaves the field as it was.
void TForm1::pillarruta(const QString& fileName, Boxes& boxes) {
    const std::string path = state_.job.cursor().path(toStd(fileName));
    toConvert_ = QImage();
    pictureRefusals_.clear();
    toConvertFrom_ = QString::fromStdString(platform::resolvePath(path));
    const bool pcxName = fileName.endsWith(QStringLiteral(".pcx"), Qt::CaseInsensitive);
    const auto tell = [&boxes](const std::vector<std::string>& texts) {
        for (const std::string& text : texts)
            boxes.showMessage(QString::fromStdString(text));
    };
    if (!pcxName) {
        std::vector<std::string> told;
        const std::optional<PictureRead> read = readChosenPicture(toConvertFrom_, told);
        tell(told);
        if (!read)
            return;
        toConvert_ = read->image;
        if (!toConvert_.isNull())
            return;
        if (read->refusal) {
            ruta_foto->setText(kBlank);
            return;
        }
    }
    std::vector<std::string> messages;
    if (!guarded(boxes, [&] { messages = pcxProblemTexts(media::checkPcxFile(path)); }))
        return;
    if (messages.empty()) {
        ruta_foto->setText(fileName);
        return;
    }
    // A PCX the game cannot take but that can be read is offered for
    // conversion in one box with the check's messages, and stays in the
    // field until the answer.
    std::vector<std::string> told;
    if (pcxName) {
        toConvert_ = readChosenPicture(toConvertFrom_, told).value_or(PictureRead()).image;
        if (!toConvert_.isNull()) {
            pictureRefusals_ = messages;
            ruta_foto->setText(fileName);
            return;
        }
    }
    tell(messages);
    tell(told);
    ruta_foto->setText(kBlank);
}

std::optional<PictureRead> TForm1::readChosenPicture(const QString& path,
                                                     std::vector<std::string>& told) {
    const std::optional<PictureRead> read = pictureWork_->run<PictureRead>(
        this, QString::fromStdString(pictureReadingText()),
        [path](const Cancellation& cancel) { return loadPicture(path, &cancel); });
    if (pictureWork_->ranOutOfMemory())
        told.push_back(pictureRefusalText(media::PictureRefusal::OutOfMemory));
    if (!read || read->cancelled)
        return std::nullopt;
    if (read->refusal)
        told.push_back(pictureRefusalText(*read->refusal));
    return read;
}

// A sound confirmed: likewise, with what it holds noted in the memo.
void TForm1::OpenDialog2CanClose(const QString& fileName, Boxes& boxes) {
    judgeSound(fileName, boxes);
}

bool TForm1::judgeSound(const QString& fileName, Boxes& boxes) {
    const std::string path = state_.job.cursor().path(toStd(fileName));
    soundToConvert_.clear();
    media::WavVerdict verdict;
    if (!guarded(boxes, [&] { verdict = media::checkWavFile(path); }))
        return false;
    if (!verdict.accepted())
        soundToConvert_ = QString::fromStdString(platform::resolvePath(path));
    soundVerdict_ = verdict;
    // A refused sound's one box comes with the conversion offer, or alone
    // when it cannot be converted, once the dialog has closed: until the
    // answer the field keeps the user's file.
    ruta_audio->setText(fileName);
    if (const std::string memoLine = wavMemoLine(verdict); !memoLine.empty())
        memo()->appendPlainText(QString::fromStdString(memoLine));
    return verdict.accepted();
}

// The audio box: the sound's field and button follow it.
void TForm1::activaaudio() {
    const bool on = checksound->isChecked();
    ruta_audio->setEnabled(on);
    Button2->setEnabled(on);
}

} // namespace tavrin
