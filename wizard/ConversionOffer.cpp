#include "wizard/ConversionOffer.h"

#include "desktop/FileDialogs.h"
#include "media/ConvertedName.h"
#include "media/PcxCheck.h"
#include "picture/PictureConversion.h"
#include "platform/IoFailure.h"
#include "platform/NewFile.h"
#include "ui/Boxes.h"
#include "wizard/BackgroundWork.h"
#include "wording/ConversionText.h"
#include "wording/MediaText.h"
#include "wording/PictureText.h"

#include <QDir>

namespace tavrin {

QString conversionQuestion() {
    return QString::fromStdString(conversionQuestionText());
}

QString conversionSaveTitle() {
    return QString::fromStdString(conversionSaveTitleText());
}

QString proposedPcxPath(const QString& source) {
    return QDir::toNativeSeparators(QString::fromStdString(
        media::convertedFileBeside(source.toStdString(), media::Converted::Picture)));
}

std::optional<QString> offerConversion(const QImage& picture, const QString& source,
                                       const std::vector<std::string>& refusals, QWidget* parent,
                                       Boxes& boxes, desktop::FileDialogs& dialogs,
                                       BackgroundWork& work) {
    if (!boxes.askYesNo(
            QString::fromStdString(refusalAndFollowUp(refusals, conversionQuestionText()))))
        return std::nullopt;
    const std::optional<QString> target =
        dialogs.savePcx(parent, conversionSaveTitle(), proposedPcxPath(source));
    if (!target)
        return std::nullopt;
    const std::optional<std::optional<std::string>> converted =
        work.run<std::optional<std::string>>(
            parent, QString::fromStdString(pictureConvertingText()),
            [picture](const Cancellation& cancel) { return convertToLogoPcx(picture, &cancel); });
    if (!converted) {
        if (work.ranOutOfMemory())
            boxes.showMessage(QString::fromStdString(conversionFailedText()));
        return std::nullopt;
    }
    const std::optional<std::string>& pcx = *converted;
    if (!pcx) {
        boxes.showMessage(QString::fromStdString(conversionFailedText()));
        return std::nullopt;
    }
    const std::string path = target->toStdString();
    std::vector<std::string> messages;
    try {
        // Whole or not at all: a conversion stopped half way leaves no
        // half-written file for the next run to find under that name.
        platform::writeChosenFile(path, *pcx);
        // The new file is judged as any chosen picture is.
        messages = pcxProblemTexts(media::checkPcxFile(path));
    } catch (const platform::IoFailure& failure) {
        boxes.showIoFailure(failure);
        return std::nullopt;
    }
    for (const std::string& message : messages)
        boxes.showMessage(QString::fromStdString(message));
    return messages.empty() ? *target : QStringLiteral(" ");
}

} // namespace tavrin
