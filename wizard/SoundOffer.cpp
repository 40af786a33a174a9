#include "wizard/SoundOffer.h"

#include "desktop/FileDialogs.h"
#include "media/ConvertedName.h"
#include "media/SoundConversion.h"
#include "media/WavCheck.h"
#include "platform/IoFailure.h"
#include "platform/NewFile.h"
#include "ui/Boxes.h"
#include "wizard/BackgroundWork.h"
#include "wording/MediaText.h"
#include "wording/SoundText.h"

#include <QDir>
#include <string>

namespace tavrin {

QString proposedWavPath(const QString& source) {
    return QDir::toNativeSeparators(QString::fromStdString(
        media::convertedFileBeside(source.toStdString(), media::Converted::Sound)));
}

std::optional<QString> offerSoundConversion(const QString& source, const media::WavVerdict& checked,
                                            QWidget* parent, Boxes& boxes,
                                            desktop::FileDialogs& dialogs, BackgroundWork& work) {
    // Converted before anything is asked: a file that holds no sound gets
    // no offer, as a picture that cannot be read gets none.
    const std::string sourcePath = source.toStdString();
    // A WAV's own refusal heads whatever box follows: the offer, or why
    // there is none. A sound of another kind is no refused WAV.
    const bool otherKind = checked.problem == media::WavProblem::NotWav;
    const std::vector<std::string> refusal{otherKind ? std::string()
                                                     : wavProblemText(checked.problem)};
    const auto tell = [&](const std::string& followUp) {
        const std::string text = refusalAndFollowUp(refusal, followUp);
        if (!text.empty())
            boxes.showMessage(QString::fromStdString(text));
    };
    const std::optional<media::GreetingSound> converted =
        work.run<media::GreetingSound>(parent, QString::fromStdString(soundConvertingText()),
                                       [sourcePath](const Cancellation& cancel) {
                                           return media::greetingFromFile(sourcePath, &cancel);
                                       });
    if (!converted) {
        media::GreetingSound ranOut;
        ranOut.problem = media::SoundProblem::OutOfMemory;
        // Cancelled: the refusal alone, which says why the field is blank.
        tell(work.ranOutOfMemory() ? greetingRefusalText(ranOut) : std::string());
        return std::nullopt;
    }
    const media::GreetingSound& greeting = *converted;
    switch (greeting.problem) {
    case media::SoundProblem::None:
        break;
    case media::SoundProblem::Unreadable:
        tell({});
        boxes.showIoFailure(*greeting.readFailure);
        return std::nullopt;
    case media::SoundProblem::LibraryMissing:
        tell(soundLibraryMissingText(greeting.libraryFailure));
        return std::nullopt;
    case media::SoundProblem::NotASound:
        // A file that is no WAV is told so only now that it is known to hold
        // no other sound either.
        tell(otherKind ? wavProblemText(checked.problem) : std::string());
        return std::nullopt;
    case media::SoundProblem::Cancelled:
        tell({});
        return std::nullopt;
    case media::SoundProblem::TooLong:
    case media::SoundProblem::FileTooLarge:
    case media::SoundProblem::OutOfMemory:
        tell(greetingRefusalText(greeting));
        return std::nullopt;
    }

    if (!boxes.askYesNo(QString::fromStdString(
            refusalAndFollowUp(refusal, otherKind ? otherSoundQuestionText(checked.kind)
                                                  : soundConversionQuestionText()))))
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
