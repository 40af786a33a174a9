#include "wording/BuildText.h"

#include "platform/FileSystem.h"
#include "wording/FailureText.h"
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
    }
    return report;
}

} // namespace tavrin
