#include "wizard/SoundOffer.h"

#include "media/SoundConversion.h"
#include "media/WavCheck.h"
#include "platform/IoFailure.h"
#include "platform/NewFile.h"
#include "platform/desktop/FileDialogs.h"
#include "ui/Boxes.h"
#include "wizard/BackgroundWork.h"
#include "wording/MediaText.h"
#include "wording/SoundText.h"

#include <QDir>
#include <QFileInfo>
#include <string>

namespace tavrin {

QString proposedWavPath(const QString& source) {
    const QFileInfo info(source);
    const bool wav = info.suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) == 0;
    return QDir::toNativeSeparators(info.dir().filePath(
        info.completeBaseName() + (wav ? QStringLiteral("-saludo.wav") : QStringLiteral(".wav"))));
}

std::optional<QString> offerSoundConversion(const QString& source, const media::WavVerdict& checked,
                                            QWidget* parent, Boxes& boxes,
                                            desktop::FileDialogs& dialogs, BackgroundWork& work) {
    // Converted before anything is asked: a file that holds no sound gets
    // no offer, as a picture that cannot be read gets none.
    const std::string sourcePath = source.toStdString();
    const std::optional<media::GreetingSound> converted =
        work.run<media::GreetingSound>(parent, QString::fromStdString(soundConvertingText()),
                                       [sourcePath](const Cancellation& cancel) {
                                           return media::greetingFromFile(sourcePath, &cancel);
                                       });
    if (!converted) {
        if (work.ranOutOfMemory()) {
            media::GreetingSound ranOut;
            ranOut.problem = media::SoundProblem::OutOfMemory;
            boxes.showMessage(QString::fromStdString(greetingRefusalText(ranOut)));
        }
        return std::nullopt;
    }
    const media::GreetingSound& greeting = *converted;
    const bool otherKind = checked.problem == media::WavProblem::NotWav;
    switch (greeting.problem) {
    case media::SoundProblem::None:
        break;
    case media::SoundProblem::Unreadable:
        boxes.showIoFailure(*greeting.readFailure);
        return std::nullopt;
    case media::SoundProblem::LibraryMissing:
        boxes.showMessage(QString::fromStdString(soundLibraryMissingText(greeting.libraryFailure)));
        return std::nullopt;
    case media::SoundProblem::NotASound:
        // A WAV's refusal has been told; a file that is no WAV is told so
        // only now that it is known to hold no other sound either.
        if (otherKind)
            boxes.showMessage(QString::fromStdString(wavProblemText(checked.problem)));
        return std::nullopt;
    case media::SoundProblem::Cancelled:
        return std::nullopt;
    case media::SoundProblem::TooLong:
    case media::SoundProblem::FileTooLarge:
    case media::SoundProblem::OutOfMemory:
        boxes.showMessage(QString::fromStdString(greetingRefusalText(greeting)));
        return std::nullopt;
    }

    if (!boxes.askYesNo(QString::fromStdString(otherKind ? otherSoundQuestionText(checked.kind)
                                                         : soundConversionQuestionText())))
        return std::nullopt;
    const std::optional<QString> target = dialogs.saveWav(
        parent, QString::fromStdString(soundConversionSaveTitleText()), proposedWavPath(source));
    if (!target)
        return std::nullopt;
    // Every player downloads the greeting with the package.
    if (greeting.isLong() && !boxes.askYesNo(QString::fromStdString(longGreetingQuestionText(
                                 greeting.seconds(), greeting.addedBytes()))))
        return std::nullopt;

    const std::string path = target->toStdString();
    media::WavVerdict verdict;
    try {
        // Whole or not at all: a conversion stopped half way leaves no
        // half-written file for the next run to find under that name.
        platform::writeChosenFile(path, greeting.wav);
        // The new file is judged as any chosen sound is.
        verdict = media::checkWavFile(path);
    } catch (const platform::IoFailure& failure) {
        boxes.showIoFailure(failure);
        return std::nullopt;
    }
    if (!verdict.accepted()) {
        boxes.showMessage(QString::fromStdString(wavProblemText(verdict.problem)));
        return QStringLiteral(" ");
    }
    return *target;
}

} // namespace tavrin
