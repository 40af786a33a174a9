#include "cli/Outcomes.h"

#include "cli/ExitCodes.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "wording/BuildText.h"
#include "wording/CommandLineText.h"
#include "wording/FailureText.h"
#include "wording/IoFailureText.h"
#include "wording/MediaText.h"
#include "wording/RecoveryText.h"
#include "wording/RunningGameText.h"
#include "wording/ServerLinesText.h"
#include "wording/WizardText.h"

#include <iostream>

namespace tavrin::cli {

namespace {

// What stands at the path of a picture or a sound that is not a file.
Absence absenceOf(const std::string& path) {
    if (platform::folderExists(path))
        return Absence::Folder;
    if (platform::isLinkOrSpecial(path))
        return Absence::NotAFile;
    return Absence::Missing;
}

} // namespace

void say(const std::string& message) {
    if (!message.empty())
        std::cerr << message << '\n' << std::flush;
}

int stoppedBySignal() {
    return kStoppedBySignal + platform::stopSignal();
}

int mediumMissing(package::PrepareProblem problem, const std::string& path) {
    package::PrepareOutcome missing;
    missing.problem = problem;
    say(prepareProblemText(missing));
    say(absenceText(path, absenceOf(path)));
    return kMediaRefused;
}

int stoppedEarly() {
    say(stoppedText());
    return stoppedBySignal();
}

int refusedChoice(const job::ConfigurationChoice& choice, const std::string& name,
                  std::optional<int> told) {
    switch (choice.result) {
    case job::ConfigurationChoice::Result::Chosen:
        return kSuccess;
    case job::ConfigurationChoice::Result::NoSuchFile: {
        build::ServerLinesOutcome missing;
        missing.result = build::ServerLinesOutcome::Result::NoConfiguration;
        missing.configuration = choice.file;
        say(serverLinesText(missing, name, Retry::CommandLine));
        return kConfiguration;
    }
    case job::ConfigurationChoice::Result::NoneThere:
        say(noServerConfigurationText());
        return kConfiguration;
    case job::ConfigurationChoice::Result::NotChosen:
        break;
    }
    return told.value_or(kUsage);
}

int exitCodeOf(build::BuildOutcome::Result result) {
    using Result = build::BuildOutcome::Result;
    switch (result) {
    case Result::Built:
        return kSuccess;
    case Result::NoPackage:
        return kToolFailed;
    case Result::SwapRefused:
    case Result::Blocked:
    case Result::BadConfiguration:
        return kConfiguration;
    case Result::IoFailed:
    case Result::NotMoved:
        return kOtherFailure;
    case Result::Busy:
    case Result::GameRunning:
        // Both pass: a script tries again later.
        return kBusy;
    case Result::Stopped:
        return stoppedBySignal();
    }
    return kOtherFailure;
}

int exitCodeOf(build::ServerLinesOutcome::Result result) {
    using Lines = build::ServerLinesOutcome::Result;
    switch (result) {
    case Lines::Added:
    case Lines::AlreadyThere:
        return kSuccess;
    case Lines::Busy:
    case Lines::GameRunning:
        return kBusy;
    case Lines::IoFailed:
    case Lines::OwnerNotKept:
        return kOtherFailure;
    case Lines::Stopped:
        return stoppedBySignal();
    case Lines::NoSection:
    case Lines::UnknownEncoding:
    case Lines::NoConfiguration:
    case Lines::Blocked:
        return kConfiguration;
    }
    return kOtherFailure;
}

int exitCodeOf(build::RedirectOutcome::Result result) {
    using Made = build::RedirectOutcome::Result;
    switch (result) {
    case Made::Made:
        return kSuccess;
    case Made::Stopped:
        return stoppedBySignal();
    case Made::Busy:
    case Made::GameRunning:
        return kBusy;
    case Made::Blocked:
        return kConfiguration;
    case Made::IoFailed:
        return kOtherFailure;
    case Made::NoPackage:
    case Made::AlreadyThere:
    case Made::NotMade:
        break;
    }
    return kToolFailed;
}

int exitCodeOf(const job::CheckResult& check) {
    using Check = job::CheckResult::Result;
    switch (check.result) {
    case Check::Ready:
        return kSuccess;
    case Check::NameRefused:
        return kMediaRefused;
    case Check::Busy:
    case Check::GameRunning:
        return kBusy;
    case Check::BadConfiguration:
        return kConfiguration;
    case Check::LinesRefused:
        return exitCodeOf(check.lines.result);
    }
    return kOtherFailure;
}

std::string prepareRefusalText(const job::LogoJob& job, const job::Preparation& preparation) {
    using package::PrepareProblem;
    const std::string& name = job.values().name;
    const package::PrepareOutcome& outcome = preparation.outcome;
    std::string line;
    if (outcome.problem == PrepareProblem::NameTaken ||
        outcome.problem == PrepareProblem::ReservedName) {
        line = preparation.nameRule != package::NameRule::None
                   ? nameRuleText(preparation.nameRule, name)
                   : packageExistsText(platform::absolutePath(
                         platform::resolvePath(job.game().paths().compiledPackage(name))));
    } else if (outcome.problem == PrepareProblem::FolderExists) {
        line = packageFolderExistsText(platform::absolutePath(
            platform::resolvePath(platform::joinPath(job.game().base(), name))));
    }
    return withRuleLine(prepareProblemText(outcome, preparation.newName), line);
}

std::string checkRefusalText(const job::LogoJob& job, const job::CheckResult& check) {
    using Check = job::CheckResult::Result;
    switch (check.result) {
    case Check::Ready:
        break;
    case Check::NameRefused:
        return prepareRefusalText(job, check.preparation);
    case Check::Busy:
        return busyText(platform::absolutePath(check.folder), Retry::CommandLine);
    case Check::GameRunning:
        return runningGameText(check.runningGame);
    case Check::BadConfiguration:
        return configurationText(check.configuration, check.liveConfiguration, Retry::CommandLine);
    case Check::LinesRefused:
        return check.lines.ioFailure
                   ? ioFailureText(*check.lines.ioFailure)
                   : serverLinesText(check.lines, job.values().name, Retry::CommandLine);
    }
    return {};
}

} // namespace tavrin::cli
