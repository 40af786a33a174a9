#include "cli/Run.h"

#include "build/BuildRun.h"
#include "build/ConfigCheck.h"
#include "build/Configuration.h"
#include "build/GameTool.h"
#include "build/Recovery.h"
#include "build/Redirect.h"
#include "build/RunningGame.h"
#include "build/ServerLines.h"
#include "build/StartRecovery.h"
#include "build/ToolLog.h"
#include "cli/ExitCodes.h"
#include "cli/Options.h"
#include "game/Installation.h"
#include "media/PcxCheck.h"
#include "media/PictureKind.h"
#include "media/SoundConversion.h"
#include "media/WavCheck.h"
#include "package/NameRule.h"
#include "package/TextureSize.h"
#include "package/Workspace.h"
#include "picture/PictureConversion.h"
#include "platform/Console.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/LockedFile.h"
#include "platform/NewFile.h"
#include "platform/Process.h"
#include "wording/BuildText.h"
#include "wording/CommandLineText.h"
#include "wording/ConversionText.h"
#include "wording/FailureText.h"
#include "wording/IoFailureText.h"
#include "wording/MediaText.h"
#include "wording/PictureText.h"
#include "wording/RecoveryText.h"
#include "wording/RedirectText.h"
#include "wording/RunningGameText.h"
#include "wording/ServerLinesText.h"
#include "wording/SoundText.h"
#include "wording/WizardText.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <new>
#include <variant>

namespace tavrin::cli {

namespace {

using Result = build::BuildOutcome::Result;

// Every message is for the person, on standard error; only the server's two
// lines go to standard output.
void say(const std::string& message) {
    if (!message.empty())
        std::cerr << message << '\n' << std::flush;
}

bool hasExtension(const std::string& path, std::string_view extension) {
    std::string own = std::filesystem::path(path).extension().string();
    std::transform(own.begin(), own.end(), own.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return own == extension;
}

// A file's first bytes, as many as it has up to `size`.
std::vector<unsigned char> headOf(const std::string& path, std::size_t size) {
    platform::InputFile file(path);
    std::vector<unsigned char> head(size);
    std::size_t got = 0;
    while (got < size) {
        const std::size_t read = file.readSome(head.data() + got, size - got);
        if (read == 0)
            break;
        got += read;
    }
    head.resize(got);
    return head;
}

// What stands at the path of a picture or a sound that is not a file.
Absence absenceOf(const std::string& path) {
    if (platform::folderExists(path))
        return Absence::Folder;
    if (platform::isLinkOrSpecial(path))
        return Absence::NotAFile;
    return Absence::Missing;
}

// A medium that is not there: the step's own message, then the path and what
// stands there.
int mediumMissing(package::PrepareProblem problem, const std::string& path) {
    package::PrepareOutcome missing;
    missing.problem = problem;
    say(prepareProblemText(missing));
    say(absenceText(path, absenceOf(path)));
    return kMediaRefused;
}

// Why the package step refused: its own message and, for a name, the rule
// the name breaks on the line below it, before the rest of the message.
std::string prepareRefusalText(const game::Installation& game, const std::string& name,
                               const package::PrepareOutcome& outcome) {
    using package::PrepareProblem;
    const package::NameRule rule = package::brokenNameRule(name);
    std::string line;
    if (outcome.problem == PrepareProblem::NameTaken ||
        outcome.problem == PrepareProblem::ReservedName) {
        line = rule != package::NameRule::None
                   ? nameRuleText(rule, name)
                   : packageExistsText(platform::absolutePath(
                         platform::resolvePath(game.paths().compiledPackage(name))));
    } else if (outcome.problem == PrepareProblem::FolderExists) {
        line = packageFolderExistsText(
            platform::absolutePath(platform::resolvePath(platform::joinPath(game.base(), name))));
    }
    return withRuleLine(prepareProblemText(outcome, package::newVersionName(game.paths(), name)),
                        line);
}

int stoppedBySignal() {
    return kStoppedBySignal + platform::stopSignal();
}

// A stop before anything of the package was made: nothing to put back.
int stoppedEarly() {
    say(stoppedText());
    return stoppedBySignal();
}

// Where a conversion goes without --convertir-a: beside its source, under
// the source's name with `extension` ("logo.png" gives "logo.pcx"), or with
// `again` before it when the source already had it ("logo.pcx" gives
// "logo-logo.pcx"), so that the source is never the target.
std::string convertedPath(const std::string& source, std::string_view extension,
                          std::string_view again) {
    const std::filesystem::path path(source);
    std::string name = path.stem().string();
    if (hasExtension(source, extension))
        name += again;
    return (path.parent_path() / (name + std::string(extension))).string();
}

// Writes a conversion to `target`, whole or not at all: a run stopped half
// way leaves at most our temporary beside it, which the next run removes. A
// file already there is never replaced; one that holds this very conversion,
// as a second run of the same command finds it, is taken as it is. False:
// something else is there.
bool placeConversion(const std::string& target, const std::string& bytes) {
    platform::removeLeftoverTemporary(target);
    if (platform::fileExists(target) && platform::readWholeFile(target) == bytes)
        return true;
    try {
        platform::writeNewFile(target, bytes);
    } catch (const platform::IoFailure& failure) {
        if (failure.kind() == platform::ErrorKind::AlreadyExists)
            return false;
        throw;
    }
    return true;
}

// A sound the game cannot take, converted when asked and the greeting's new
// path put in `sound`; an exit code when refused.
std::optional<int> convertSound(const Options& options, const media::WavVerdict& verdict,
                                std::string& sound) {
    const bool otherKind = verdict.problem == media::WavProblem::NotWav;
    // A picture given for the sound is told as one: no conversion makes a
    // greeting of it.
    if (otherKind && verdict.kind == media::SoundKind::None) {
        if (const media::PictureKind picture =
                media::pictureKindOf(headOf(sound, media::kPictureKindHeadSize));
            picture != media::PictureKind::None) {
            say(otherSoundText(verdict.kind));
            say(soundIsPictureText(picture));
            return kMediaRefused;
        }
    }
    if (!options.convert) {
        say(otherKind ? otherSoundText(verdict.kind) : wavProblemText(verdict.problem));
        say(wavMemoLine(verdict));
        say(needsSoundConversionText(sound));
        return kMediaRefused;
    }
    // Ctrl+C, SIGTERM and SIGHUP stop the conversion at its next block, and a
    // stop during the conversion writes nothing of it.
    const media::GreetingSound greeting =
        media::greetingFromFile(sound, &platform::stopRequestFlag());
    if (platform::stopRequested() || greeting.problem == media::SoundProblem::Cancelled)
        return stoppedEarly();
    if (greeting.readFailure)
        throw *greeting.readFailure;
    if (!greeting.converted()) {
        // A file that is no WAV and holds no other sound is told just that.
        if (otherKind && greeting.problem == media::SoundProblem::NotASound) {
            say(wavProblemText(verdict.problem));
            return kMediaRefused;
        }
        say(otherKind ? otherSoundText(verdict.kind) : wavProblemText(verdict.problem));
        if (greeting.problem == media::SoundProblem::LibraryMissing)
            say(soundLibraryMissingText(greeting.libraryFailure));
        else if (const std::string refusal = greetingRefusalText(greeting); !refusal.empty())
            say(refusal);
        else
            say(soundConversionFailedText());
        return kMediaRefused;
    }
    // Checking changes nothing: the sound converts, which is enough.
    if (options.checkOnly)
        return std::nullopt;
    const std::string target = convertedPath(sound, ".wav", "-saludo");
    if (!placeConversion(target, greeting.wav)) {
        say(soundTargetExistsText(target));
        return kMediaRefused;
    }
    // The new file is judged as any chosen sound is.
    const media::WavVerdict converted = media::checkWavFile(target);
    if (!converted.accepted()) {
        say(wavProblemText(converted.problem));
        return kMediaRefused;
    }
    say(soundConvertedText(target));
    // No one to ask on a server: a long greeting is only told.
    if (greeting.isLong())
        say(greetingWeightText(greeting.seconds(), greeting.addedBytes()));
    sound = target;
    return std::nullopt;
}

// The elapsed time and the tool's latest line, on one line of the terminal
// while the tool runs; nothing when standard error goes elsewhere (a log, a
// pipe). The tool's log is looked at once a second.
class ProgressLine {
public:
    ProgressLine(std::string name, std::string toolFolder, bool shown)
        : name_(std::move(name)), toolFolder_(std::move(toolFolder)), shown_(shown) {
        if (shown_)
            mark_ = build::markToolLog(toolFolder_);
    }
    ~ProgressLine() { finish(); }

    void update() {
        if (!shown_)
            return;
        const auto now = std::chrono::steady_clock::now();
        const long seconds = static_cast<long>(
            std::chrono::duration_cast<std::chrono::seconds>(now - start_).count());
        if (seconds == shownSeconds_)
            return;
        shownSeconds_ = seconds;
        const std::string text = progressText(
            name_, seconds, build::toolCurrentLine(toolFolder_, mark_).value_or(std::string()));
        std::cerr << '\r' << text;
        if (text.size() < width_)
            std::cerr << std::string(width_ - text.size(), ' ');
        std::cerr << std::flush;
        width_ = std::max(width_, text.size());
    }

    void finish() {
        if (width_ == 0)
            return;
        std::cerr << '\r' << std::string(width_, ' ') << '\r' << std::flush;
        width_ = 0;
    }

private:
    std::string name_;
    std::string toolFolder_;
    bool shown_;
    build::ToolLogMark mark_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    long shownSeconds_ = -1;
    std::size_t width_ = 0;
};

// Start-up: what an interrupted build left is settled, as the wizard does
// when it starts.
void recoverAtStart(const game::Installation& game) {
    for (const build::FolderRecovery& settled : build::recoverInstallation(game))
        say(recoveryText(settled.recovery, platform::absolutePath(settled.folder),
                         Retry::CommandLine));
}

struct Media {
    std::string picture;
    std::string sound;
};

// The picture and the sound as the wizard's dialogs judge them; a picture or
// a sound the game cannot take converted when asked. An exit code when refused.
std::optional<int> checkMedia(const Options& options, Media& media) {
    if (!platform::fileExists(media.picture))
        return mediumMissing(package::PrepareProblem::NoPicture, media.picture);
    if (options.sound && !platform::fileExists(media.sound))
        return mediumMissing(package::PrepareProblem::NoSound, media.sound);

    // A PCX is judged by its header whatever its name; a file named .pcx
    // that is none is refused as the wizard refuses it.
    const std::vector<unsigned char> head = headOf(media.picture, media::kPictureKindHeadSize);
    const media::PictureKind kind = media::pictureKindOf(head);
    const bool judgedAsPcx = hasExtension(media.picture, ".pcx") || kind == media::PictureKind::Pcx;
    const media::PcxProblems problems =
        judgedAsPcx ? media::checkPcxFile(media.picture) : media::PcxProblems{};
    if (!judgedAsPcx || !problems.empty()) {
        if (!options.convert) {
            for (const std::string& message : pcxProblemTexts(problems))
                say(message);
            say(needsConversionText(media.picture));
            // What the file is, when it is not the PCX its problems are about.
            if (kind != media::PictureKind::Pcx)
                say(pictureKindText(kind, media::soundKindOf(head), head.empty()));
            return kMediaRefused;
        }
        const LogoPcx converted = logoPcxFrom(media.picture, &platform::stopRequestFlag());
        // A stop during the conversion writes nothing of it.
        if (platform::stopRequested())
            return stoppedEarly();
        const std::optional<std::string>& pcx = converted.pcx;
        if (!pcx) {
            // Too large is its own reason, not a picture that failed to convert.
            say(converted.refusal ? pictureRefusalText(*converted.refusal)
                                  : conversionFailedText());
            return kMediaRefused;
        }
        // Checking changes nothing: the picture converts, which is enough.
        if (!options.checkOnly) {
            const std::string target = options.convertTo
                                           ? platform::absolutePath(*options.convertTo)
                                           : convertedPath(media.picture, ".pcx", "-logo");
            if (!placeConversion(target, *pcx)) {
                say(conversionTargetExistsText(target));
                return kMediaRefused;
            }
            // The new file is judged as any chosen picture is.
            const std::vector<std::string> messages = pcxProblemTexts(media::checkPcxFile(target));
            for (const std::string& message : messages)
                say(message);
            if (!messages.empty())
                return kMediaRefused;
            say(convertedText(target));
            media.picture = target;
        }
    }

    if (options.sound) {
        const media::WavVerdict verdict = media::checkWavFile(media.sound);
        if (!verdict.accepted())
            return convertSound(options, verdict, media.sound);
    }
    return std::nullopt;
}

// The exit code of the server's lines edit's outcome.
int linesExitCode(build::ServerLinesOutcome::Result result) {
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

// Another build holding the game folder, or the game running from it: the
// exit code, told; nothing when neither.
std::optional<int> busyOrRunning(const game::Installation& game) {
    const std::string toolFolder = game.layout().toolFolder();
    if (platform::LockedFile::heldElsewhere(platform::joinPath(toolFolder, game::kJournal))) {
        say(busyText(platform::absolutePath(toolFolder), Retry::CommandLine));
        return kBusy;
    }
    if (const build::RunningGame running = build::findRunningGame(game); running.running()) {
        say(runningGameText(running));
        return kBusy;
    }
    return std::nullopt;
}

// --comprobar past the media: the name, another build, the configuration the
// tool reads and, with --anadir-lineas, that the server's has the section the
// lines go into.
int checkTheRest(const Options& options, const game::Installation& game,
                 const std::optional<std::string>& serverFile) {
    package::PrepareOutcome named;
    named.problem = package::nameProblem(game.paths(), options.name);
    if (named.problem != package::PrepareProblem::None) {
        say(prepareRefusalText(game, options.name, named));
        return kMediaRefused;
    }
    if (const std::optional<int> busy = busyOrRunning(game))
        return *busy;
    const build::Configuration configuration(game.layout().toolFolder());
    if (configuration.exists()) {
        const build::ConfigurationCheck check =
            build::checkConfiguration(platform::readWholeFile(configuration.live()));
        if (check.problem != build::ConfigurationCheck::Problem::None) {
            say(configurationText(check, game.layout().shownInToolFolder(configuration.liveName()),
                                  Retry::CommandLine));
            return kConfiguration;
        }
    }
    // The edit's own reading of the file, so that the answer is the run's.
    if (serverFile) {
        const build::ServerLinesOutcome edit =
            build::previewServerLines({game, *serverFile, options.name, {}});
        if (const int code = linesExitCode(edit.result); code != kSuccess) {
            say(edit.ioFailure ? ioFailureText(*edit.ioFailure)
                               : serverLinesText(edit, options.name, Retry::CommandLine));
            return code;
        }
    }
    say(checkedText(options.name));
    return kSuccess;
}

int exitCodeOf(Result result) {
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

// Step 4's "Añadir líneas": the file a server reads, decided before anything
// is built; an exit code when there is none to decide on.
std::variant<std::string, int> serverFileFor(const Options& options,
                                             const game::Installation& game) {
    if (options.serverConfiguration) {
        const std::string file = platform::absolutePath(*options.serverConfiguration);
        if (platform::fileExists(file))
            return file;
        build::ServerLinesOutcome missing;
        missing.result = build::ServerLinesOutcome::Result::NoConfiguration;
        missing.configuration = file;
        say(serverLinesText(missing, options.name, Retry::CommandLine));
        return kConfiguration;
    }
    const std::vector<std::string> files =
        build::serverConfigurationFiles(game, platform::homeFolder());
    if (files.empty()) {
        say(noServerConfigurationText());
        return kConfiguration;
    }
    if (files.size() > 1) {
        std::vector<std::string> shown;
        for (const std::string& file : files)
            shown.push_back(platform::resolvePath(file));
        say(chooseServerConfigurationText(shown));
        return kUsage;
    }
    return files.front();
}

int addLines(const Options& options, const game::Installation& game, const std::string& file) {
    const std::vector<std::string> others = build::otherLogos(game, file, options.name);
    const build::ServerLinesOutcome outcome = build::addServerLines(
        {game, file, options.name, options.replaceLogos ? others : std::vector<std::string>{}},
        build::datedBackupName, [] { return platform::stopRequested(); });
    if (outcome.ioFailure) {
        say(ioFailureText(*outcome.ioFailure));
        return kOtherFailure;
    }
    say(serverLinesText(outcome, options.name, Retry::CommandLine));
    if (outcome.result == build::ServerLinesOutcome::Result::Added && !options.replaceLogos &&
        !others.empty())
        say(otherLogosKeptText(others));
    return linesExitCode(outcome.result);
}

// --uz: NAME.u.uz beside the package just built, with the same tool.
int makeRedirect(const Options& options, const game::Installation& game) {
    build::GameTool tool(game.layout());
    build::WaitHooks hooks;
    hooks.stopRequested = [] { return platform::stopRequested(); };
    platform::divertStandardOutput();
    const build::RedirectOutcome outcome = build::makeRedirectFile(game, options.name, tool, hooks);
    platform::restoreStandardOutput();
    say(redirectOutcomeText(outcome, options.name, platform::absolutePath(outcome.file)));
    using Made = build::RedirectOutcome::Result;
    switch (outcome.result) {
    case Made::Made:
        return kSuccess;
    case Made::Stopped:
        say(stoppedText());
        return stoppedBySignal();
    case Made::NoPackage:
    case Made::AlreadyThere:
    case Made::NotMade:
        break;
    }
    return kToolFailed;
}

// "Compilar" and step 4.
int build(const Options& options, const game::Installation& game, const Media& media,
          const std::optional<std::string>& serverFile) {
    platform::Cursor cursor(game.base());
    const package::PackageInputs inputs{options.name, media.picture, media.sound,
                                        options.sound.has_value()};
    package::PrepareOutcome prepared = package::prepare(game.paths(), inputs, cursor);
    if (prepared.problem != package::PrepareProblem::None) {
        say(prepareRefusalText(game, options.name, prepared));
        return prepared.problem == package::PrepareProblem::CopyFailed ? kOtherFailure
                                                                       : kMediaRefused;
    }
    // The package's journal lives as long as the package folder does; a run
    // that ends without the clean-up leaves it for the next start.
    package::PackageJournal* const journal = prepared.journal.get();
    // The texture is the size the logo is drawn at, as in the wizard.
    try {
        package::fitLogoToSize(game.package(options.name), options.size, cursor, prepared.written,
                               journal);
    } catch (const platform::IoFailure&) {
        package::limpiar(game.package(options.name), cursor, prepared.written, journal);
        throw;
    }
    if (platform::stopRequested()) {
        package::limpiar(game.package(options.name), cursor, prepared.written, journal);
        say(stoppedText());
        return stoppedBySignal();
    }

    const build::BuildRequest request{game,         options.name,     options.sound.has_value(),
                                      options.size, prepared.written, journal};
    build::GameTool tool(game.layout());
    // On a terminal the progress line tells what the tool is doing, and the
    // tool's errors come from its log afterwards; elsewhere (a log, a pipe)
    // its output goes to standard error as it comes.
    const bool onTerminal = platform::standardErrorIsTerminal();
    ProgressLine progress(options.name, game.layout().toolFolder(), onTerminal);
    build::WaitHooks hooks;
    hooks.keepAlive = [&progress] { progress.update(); };
    hooks.stopRequested = [] { return platform::stopRequested(); };
    platform::divertStandardOutput(onTerminal ? platform::Diversion::ToNowhere
                                              : platform::Diversion::ToStandardError);
    const build::BuildOutcome outcome = build::runBuild(request, cursor, tool, hooks);
    platform::restoreStandardOutput();
    progress.finish();

    // A build that ended early leaves the package folder as the wizard does
    // until its Cancel; here nobody presses Compilar again, and the folder
    // goes as Cancel takes it.
    if (!outcome.cleanedUp)
        package::limpiar(game.package(options.name), cursor, outcome.written, journal);

    const BuildReport report = buildReport(outcome, options.name, Retry::CommandLine);
    for (const std::string& message : report.messages)
        say(message);
    if (report.ioFailure)
        say(ioFailureText(*report.ioFailure));
    if (outcome.result == Result::Stopped)
        say(stoppedText());
    if (outcome.result != Result::Built)
        return exitCodeOf(outcome.result);

    say(builtText(platform::absolutePath(game.paths().compiledPackage(options.name))));
    std::cout << serverPackagesLine(options.name) << '\n'
              << serverActorsLine(options.name) << '\n'
              << std::flush;
    for (const std::string& line : serverConfigurationLines(
             game::serverConfigurations(game.layout(), platform::homeFolder())))
        say(line);
    // The redirect file first: a failed edit of the server's configuration
    // must not leave the user without the .uz the run was asked for.
    if (options.redirect) {
        if (const int made = makeRedirect(options, game); made != kSuccess)
            return made;
    }
    if (serverFile)
        return addLines(options, game, *serverFile);
    return kSuccess;
}

// --solo-líneas: the two lines of a NAME.u built before, with nothing
// built; the same edit, the same words and the same exit codes as after a
// build.
int addLinesOnly(const Options& options, const game::Installation& game) {
    if (const package::NameRule rule = package::brokenNameRule(options.name);
        rule != package::NameRule::None) {
        say(nameRuleText(rule, options.name));
        return kMediaRefused;
    }
    // An interrupted build's NAME.u goes with its recovery: it is no package
    // to load.
    if (!options.checkOnly)
        recoverAtStart(game);
    const std::string package = game.paths().compiledPackage(options.name);
    if (!platform::fileExists(package)) {
        say(noPackageForLinesText(platform::absolutePath(package)));
        return kMediaRefused;
    }
    const std::variant<std::string, int> decided = serverFileFor(options, game);
    if (const int* code = std::get_if<int>(&decided))
        return *code;
    const std::string& file = std::get<std::string>(decided);
    if (options.checkOnly) {
        if (const std::optional<int> busy = busyOrRunning(game))
            return *busy;
        const build::ServerLinesOutcome edit =
            build::previewServerLines({game, file, options.name, {}});
        if (const int code = linesExitCode(edit.result); code != kSuccess) {
            say(edit.ioFailure ? ioFailureText(*edit.ioFailure)
                               : serverLinesText(edit, options.name, Retry::CommandLine));
            return code;
        }
        say(edit.result == build::ServerLinesOutcome::Result::AlreadyThere
                ? serverLinesText(edit, options.name, Retry::CommandLine)
                : linesCheckedText(options.name,
                                   edit.configuration.empty() ? file : edit.configuration));
        return kSuccess;
    }
    std::cout << serverPackagesLine(options.name) << '\n'
              << serverActorsLine(options.name) << '\n'
              << std::flush;
    return addLines(options, game, file);
}

int runWith(const Options& options) {
    const std::string machine = platform::machineName();
    const game::Installation game =
        options.gameFolder
            ? game::Installation::probe(platform::absolutePath(*options.gameFolder), machine)
            : game::locateInstallation(platform::executableDirectory(),
                                       platform::currentDirectory(), machine);
    if (!game.hasTool()) {
        say(noToolText(platform::absolutePath(game.base())));
        return kNoTool;
    }
    if (options.linesOnly)
        return addLinesOnly(options, game);

    // Paths on the command line are the shell's: from the working directory.
    Media media{platform::absolutePath(options.picture),
                options.sound ? platform::absolutePath(*options.sound) : std::string()};
    if (!options.checkOnly)
        recoverAtStart(game);
    // Whatever memory a picture's reading and conversion could not have
    // ends the run with a message, as the wizard gives one.
    try {
        if (const std::optional<int> refused = checkMedia(options, media))
            return *refused;
    } catch (const std::bad_alloc&) {
        say(pictureRefusalText(media::PictureRefusal::OutOfMemory));
        return kMediaRefused;
    }
    // A stop asked for before anything of the package was made: nothing to
    // put back.
    if (platform::stopRequested())
        return stoppedEarly();
    std::optional<std::string> serverFile;
    if (options.addServerLines) {
        const std::variant<std::string, int> decided = serverFileFor(options, game);
        if (const int* code = std::get_if<int>(&decided))
            return *code;
        serverFile = std::get<std::string>(decided);
    }
    if (options.checkOnly)
        return checkTheRest(options, game, serverFile);
    return build(options, game, media, serverFile);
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
