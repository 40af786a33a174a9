// The job's questions, answered with the wizard's boxes.
#include "platform/FileSystem.h"
#include "ui/Boxes.h"
#include "wizard/Unit1.h"
#include "wording/RunningGameText.h"
#include "wording/ServerLinesText.h"

namespace tavrin {

bool TForm1::tryAgainWhileTheGameRuns(const build::RunningGame& running) {
    return boxes().askYesNo(
        QString::fromStdString(runningGameText(running) + "\n\n" + runningGameQuestion()), true);
}

std::optional<std::string> TForm1::whichConfiguration(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        const std::string shown = platform::resolvePath(file);
        if (boxes().askYesNo(QString::fromStdString(addServerLinesQuestion(shown)), false))
            return file;
    }
    return std::nullopt;
}

bool TForm1::replaceOtherLogos(const std::vector<std::string>& others) {
    return boxes().askYesNo(
        QString::fromStdString(replaceLogosQuestion(others, state_.job.values().name)), false);
}

} // namespace tavrin
