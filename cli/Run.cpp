#include "cli/Run.h"

#include "build/GameTool.h"
#include "cli/Answers.h"
#include "cli/ExitCodes.h"
#include "cli/Options.h"
#include "cli/Outcomes.h"
#include "cli/ProgressLine.h"
#include "game/Installation.h"
#include "job/LogoJob.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/Process.h"
#include "wording/BuildText.h"
#include "wording/CommandLineText.h"
#include "wording/IoFailureText.h"
#include "wording/PictureText.h"
#include "wording/RecoveryText.h"
#include "wording/RedirectText.h"
#include "wording/ServerLinesText.h"
#include "wording/WizardText.h"

#include <iostream>
#include <new>
#include <variant>

namespace tavrin::cli {

namespace {

// Start-up: what an interrupted build left is settled, as the wizard does
// when it starts.
void recoverAtStart(job::LogoJob& job) {
    for (const build::FolderRecovery& settled : job.recover())
        say(recoveryText(settled.recovery, platform::absolutePath(settled.folder),
                         Retry::CommandLine));
}

// The server's two lines, on standard output: all that goes there.
void printServerLines(const std::string& name) {
    std::cout << serverPackagesLine(name) << '\n' << serverActorsLine(name) << '\n' << std::flush;
}

// Step 4's "Añadir líneas": the file a server reads, decided before anything
// is built; an exit code when there is none to decide on.
std::variant<std::string, int> serverFileFor(const Options& options, job::LogoJob& job,
                                             Answers& answers) {
    std::optional<std::string> given;
    if (options.serverConfiguration)
        given = platform::absolutePath(*options.serverConfiguration);
    const job::ConfigurationChoice choice = job.chooseConfiguration(answers, given);
    if (choice.result == job::ConfigurationChoice::Result::Chosen)
        return choice.file;
    return refusedChoice(choice, options.name, answers.code());
}

int addLines(job::LogoJob& job, Answers& answers, const std::string& file) {
    const job::LinesResult lines = job.addServerLines(file, answers);
    if (const auto& failure = lines.readFailure ? lines.readFailure : lines.edit.ioFailure) {
        say(ioFailureText(*failure));
        return kOtherFailure;
    }
    const std::string& name = job.values().name;
    say(serverLinesText(lines.edit, name, Retry::CommandLine));
    if (lines.edit.result == build::ServerLinesOutcome::Result::Added && !lines.replacing &&
        !lines.others.empty())
        say(otherLogosKeptText(lines.others));
    return exitCodeOf(lines.edit.result);
}

// --uz: NAME.u.uz beside the package just built, with the same tool.
int makeRedirect(job::LogoJob& job, Answers& answers) {
    build::GameTool tool(job.game().layout());
    platform::divertStandardOutput();
    const build::RedirectOutcome outcome = job.makeRedirect(tool, {}, answers);
    platform::restoreStandardOutput();
    if (outcome.ioFailure)
        say(ioFailureText(*outcome.ioFailure));
    say(redirectOutcomeText(outcome, job.values().name, platform::absolutePath(outcome.file),
                            Retry::CommandLine));
    if (outcome.result == build::RedirectOutcome::Result::Stopped)
        say(stoppedText());
    return exitCodeOf(outcome.result);
}

// "Compilar" and step 4.
int build(const Options& options, job::LogoJob& job, Answers& answers,
          const std::optional<std::string>& serverFile) {
    const job::Preparation prepared = job.prepare();
    if (!prepared.ok()) {
        say(prepareRefusalText(job, prepared));
        return prepared.outcome.problem == package::PrepareProblem::CopyFailed ? kOtherFailure
                                                                               : kMediaRefused;
    }
    // The texture is the size the logo is drawn at, as in the wizard.
    if (const std::optional<platform::IoFailure> failure = job.fitTexture())
        throw *failure;
    if (platform::stopRequested()) {
        job.cleanUp();
        return stoppedEarly();
    }

    // On a terminal the progress line tells what the tool is doing, and the
    // tool's errors come from its log afterwards; elsewhere (a log, a pipe)
    // its output goes to standard error as it comes.
    const bool onTerminal = platform::standardErrorIsTerminal();
    ProgressLine progress(options.name, job.game().layout().toolFolder(), onTerminal);
    build::WaitHooks hooks;
    hooks.keepAlive = [&progress] { progress.update(); };
    platform::divertStandardOutput(onTerminal ? platform::Diversion::ToNowhere
                                              : platform::Diversion::ToStandardError);
    const job::BuildResult built = job.build(
        [&job] { return std::make_unique<build::GameTool>(job.game().layout()); }, hooks, answers);
    platform::restoreStandardOutput();
    progress.finish();
    // A build that ended early leaves the package folder as the wizard does
    // until its Cancel; here nobody presses Compilar again, and the folder
    // goes as Cancel takes it.
    job.cleanUp();
    if (!built.outcome)
        return kOtherFailure;

    const build::BuildOutcome& outcome = *built.outcome;
    const BuildReport report = buildReport(outcome, options.name, Retry::CommandLine);
    for (const std::string& message : report.messages)
        say(message);
    if (report.ioFailure)
        say(ioFailureText(*report.ioFailure));
    if (outcome.result == build::BuildOutcome::Result::Stopped)
        say(stoppedText());
    if (!built.built())
        return exitCodeOf(outcome.result);

    say(builtText(platform::absolutePath(job.game().paths().compiledPackage(options.name))));
    printServerLines(options.name);
    for (const std::string& line : serverConfigurationLines(job.serverConfigurations()))
        say(line);
    // The redirect file first: a failed edit of the server's configuration
    // must not leave the user without the .uz the run was asked for.
    if (options.redirect) {
        if (const int made = makeRedirect(job, answers); made != kSuccess)
            return made;
    }
    return serverFile ? addLines(job, answers, *serverFile) : kSuccess;
}

// --solo-líneas: the two lines of a NAME.u built before, with nothing
// built; the same edit, the same words and the same exit codes as after a
// build.
int addLinesOnly(const Options& options, job::LogoJob& job, Answers& answers) {
    if (const package::NameRule rule = package::brokenNameRule(options.name);
        rule != package::NameRule::None) {
        say(nameRuleText(rule, options.name));
        return kMediaRefused;
    }
    // An interrupted build's NAME.u goes with its recovery: it is no package
    // to load.
    if (!options.checkOnly)
        recoverAtStart(job);
    if (!job.packageBuilt()) {
        say(noPackageForLinesText(
            platform::absolutePath(job.game().paths().compiledPackage(options.name))));
        return kMediaRefused;
    }
    const std::variant<std::string, int> decided = serverFileFor(options, job, answers);
    if (const int* code = std::get_if<int>(&decided))
        return *code;
    const std::string& file = std::get<std::string>(decided);
    if (!options.checkOnly) {
        printServerLines(options.name);
        return addLines(job, answers, file);
    }
    const job::CheckResult check = job.checkLines(file);
    if (check.result != job::CheckResult::Result::Ready) {
        say(checkRefusalText(job, check));
        return exitCodeOf(check);
    }
    const build::ServerLinesOutcome& edit = check.lines;
    say(edit.result == build::ServerLinesOutcome::Result::AlreadyThere
            ? serverLinesText(edit, options.name, Retry::CommandLine)
            : linesCheckedText(options.name,
                               edit.configuration.empty() ? file : edit.configuration));
    return kSuccess;
}

int runWith(const Options& options) {
    const std::string machine = platform::machineName();
    game::Installation game =
        options.gameFolder
            ? game::Installation::probe(platform::absolutePath(*options.gameFolder), machine)
            : game::locateInstallation(platform::executableDirectory(),
                                       platform::currentDirectory(), machine);
    if (!game.hasTool()) {
        say(noToolText(platform::absolutePath(game.base())));
        return kNoTool;
    }
    job::LogoJob job(std::move(game));
    // Paths on the command line are the shell's: from the working directory.
    job.values() = {options.name, platform::absolutePath(options.picture),
                    options.sound ? platform::absolutePath(*options.sound) : std::string(),
                    options.sound.has_value(), options.size};
    Answers answers(options);
    if (options.linesOnly)
        return addLinesOnly(options, job, answers);

    if (!options.checkOnly)
        recoverAtStart(job);
    // Whatever memory a picture's reading and conversion could not have
    // ends the run with a message, as the wizard gives one.
    job::MediaOutcome media;
    try {
        media = job.checkMedia(answers);
    } catch (const std::bad_alloc&) {
        say(pictureRefusalText(media::PictureRefusal::OutOfMemory));
        return kMediaRefused;
    }
    switch (media.result) {
    case job::MediaOutcome::Result::Accepted:
        break;
    case job::MediaOutcome::Result::NoPicture:
        return mediumMissing(package::PrepareProblem::NoPicture, media.path);
    case job::MediaOutcome::Result::NoSound:
        return mediumMissing(package::PrepareProblem::NoSound, media.path);
    case job::MediaOutcome::Result::PictureRefused:
    case job::MediaOutcome::Result::SoundRefused:
        return answers.code().value_or(kMediaRefused);
    }
    // A stop asked for before anything of the package was made: nothing to
    // put back.
    if (platform::stopRequested())
        return stoppedEarly();
    std::optional<std::string> serverFile;
    if (options.addServerLines) {
        const std::variant<std::string, int> decided = serverFileFor(options, job, answers);
        if (const int* code = std::get_if<int>(&decided))
            return *code;
        serverFile = std::get<std::string>(decided);
    }
    if (!options.checkOnly)
        return build(options, job, answers, serverFile);
    // --comprobar past the media: the name, another build, the configuration
    // the tool reads and, with --añadir-líneas, that the server's has the
    // section the lines go into.
    const job::CheckResult check = job.check(serverFile);
    if (check.result != job::CheckResult::Result::Ready) {
        say(checkRefusalText(job, check));
        return exitCodeOf(check);
    }
    say(checkedText(options.name));
    return kSuccess;
}

} // namespace

int run(const std::vector<std::string>& arguments) {
    const Parsed parsed = parseOptions(arguments);
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::cout << commandHelpText() << std::flush;
        return kSuccess;
    }
    if (std::holds_alternative<ShowVersion>(parsed)) {
        std::cout << commandVersionText() << std::flush;
        return kSuccess;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        say(error->message);
        return kUsage;
    }
    platform::watchStopRequests();
    int code = kOtherFailure;
    try {
        code = runWith(std::get<Options>(parsed));
    } catch (const platform::IoFailure& failure) {
        platform::restoreStandardOutput();
        say(ioFailureText(failure));
    }
    platform::stopCarriedOut();
    return code;
}

} // namespace tavrin::cli
