#include "wording/BuildText.h"

#include "platform/FileSystem.h"
#include "wording/FailureText.h"
#include "wording/IoFailureText.h"
#include "wording/RecoveryText.h"
#include "wording/RunningGameText.h"
#include "wording/WizardText.h"

namespace tavrin {

namespace {

// Why the tool ended without the package.
std::string noPackageReason(const build::BuildOutcome& outcome, const std::string& name,
                            Retry retry) {
    if (outcome.startFailure)
        return startFailureText(*outcome.startFailure, retry);
    if (!outcome.toolErrors.empty())
        return toolErrorsText(outcome.toolErrors);
    return noPackageText(name, outcome.toolExitCode);
}

} // namespace

std::string packageNotMovedText(const std::string& compiled, const std::string& target,
                                platform::ErrorKind reason) {
    return "La herramienta del juego creó " + compiled + ", pero no se pudo mover a " + target +
           ": " + reasonText(reason, 0) + ". Se ha dejado donde está: muévelo tú a " + target +
           " para que el juego lo cargue.";
}

BuildReport buildReport(const build::BuildOutcome& outcome, const std::string& name, Retry retry) {
    using Result = build::BuildOutcome::Result;
    BuildReport report;
    // The folder as the user finds it.
    const std::string folder = platform::absolutePath(outcome.configurationFolder);
    if (std::string told = recoveryText(outcome.recovery, folder, retry); !told.empty())
        report.messages.push_back(std::move(told));
    switch (outcome.result) {
    case Result::Built:
    case Result::Blocked:
    case Result::Stopped:
        break;
    case Result::IoFailed:
        report.ioFailure = outcome.ioFailure;
        break;
    case Result::SwapRefused:
        report.messages.push_back(
            swapRefusedText(outcome.renameError.value_or(platform::ErrorKind::Other)));
        break;
    case Result::Busy:
        report.messages.push_back(busyText(folder, retry));
        break;
    case Result::GameRunning:
        report.messages.push_back(runningGameText(outcome.runningGame));
        break;
    case Result::BadConfiguration:
        report.messages.push_back(buildFailedText(
            configurationText(outcome.configurationCheck, outcome.liveConfiguration, retry)));
        break;
    case Result::NoPackage:
        report.messages.push_back(buildFailedText(noPackageReason(outcome, name, retry)));
        break;
    case Result::NotMoved:
        report.messages.push_back(
            packageNotMovedText(platform::absolutePath(outcome.compiledFile),
                                platform::absolutePath(outcome.packageTarget),
                                outcome.moveFailure.value_or(platform::ErrorKind::Other)));
        break;
    }
    return report;
}

} // namespace tavrin
