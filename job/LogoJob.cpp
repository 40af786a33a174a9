#include "job/LogoJob.h"

#include "build/Configuration.h"
#include "common/Ascii.h"
#include "game/GamePaths.h"
#include "package/TextureSize.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <utility>

namespace tavrin::job {

namespace {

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

bool named(const std::string& path, std::string_view extension) {
    return path.size() >= extension.size() &&
           common::equalsIgnoringCase(std::string_view(path).substr(path.size() - extension.size()),
                                      extension);
}

// What the server's lines edit leaves undone: the lines are neither there
// nor about to be.
bool linesRefused(build::ServerLinesOutcome::Result result) {
    return result != build::ServerLinesOutcome::Result::Added &&
           result != build::ServerLinesOutcome::Result::AlreadyThere;
}

} // namespace

LogoJob::LogoJob(game::Installation game) : game_(std::move(game)), cursor_(game_.base()) {}

LogoJob::~LogoJob() = default;

void LogoJob::chooseGame(game::Installation game) {
    game_ = std::move(game);
    cursor_ = platform::Cursor(game_.base());
}

std::vector<build::FolderRecovery> LogoJob::recover() {
    return build::recoverInstallation(game_);
}

MediaOutcome LogoJob::checkMedia(Conversions& conversions) {
    // Relative paths are taken from the game folder, as the package step
    // takes them.
    cursor_.enter(game_.paths().base());
    const std::string picture = cursor_.path(values_.picture);
    const std::string sound = cursor_.path(values_.sound);
    if (!platform::fileExists(picture))
        return {MediaOutcome::Result::NoPicture, picture};
    if (values_.withAudio && !platform::fileExists(sound))
        return {MediaOutcome::Result::NoSound, sound};

    // A PCX is judged by its header whatever its name; a file named .pcx
    // that is none is refused as one.
    PictureCheck seen;
    seen.path = picture;
    const std::vector<unsigned char> head = headOf(picture, media::kPictureKindHeadSize);
    seen.kind = media::pictureKindOf(head);
    seen.soundKind = media::soundKindOf(head);
    seen.empty = head.empty();
    const bool judgedAsPcx = named(picture, ".pcx") || seen.kind == media::PictureKind::Pcx;
    if (judgedAsPcx)
        seen.problems = media::checkPcxFile(picture);
    if (!judgedAsPcx || !seen.problems.empty()) {
        const std::optional<std::string> converted = conversions.convertPicture(seen);
        if (!converted)
            return {MediaOutcome::Result::PictureRefused, picture};
        values_.picture = *converted;
    }

    if (values_.withAudio) {
        SoundCheck heard;
        heard.path = sound;
        heard.verdict = media::checkWavFile(sound);
        if (!heard.verdict.accepted()) {
            if (heard.verdict.problem == media::WavProblem::NotWav &&
                heard.verdict.kind == media::SoundKind::None)
                heard.pictureKind =
                    media::pictureKindOf(headOf(sound, media::kPictureKindHeadSize));
            const std::optional<std::string> converted = conversions.convertSound(heard);
            if (!converted)
                return {MediaOutcome::Result::SoundRefused, sound};
            values_.sound = *converted;
        }
    }
    return {};
}

Preparation LogoJob::judged(package::PrepareOutcome outcome) const {
    Preparation preparation;
    preparation.outcome = std::move(outcome);
    if (!preparation.ok()) {
        preparation.newName = package::newVersionName(game_.paths(), values_.name);
        preparation.nameRule = package::brokenNameRule(values_.name);
    }
    return preparation;
}

Preparation LogoJob::prepare() {
    const package::PackageInputs inputs{values_.name, values_.picture, values_.sound,
                                        values_.withAudio};
    package::PrepareOutcome outcome = package::prepare(game_.paths(), inputs, cursor_);
    if (outcome.problem == package::PrepareProblem::None) {
        made_ = outcome.created;
        cleaned_ = false;
        written_ = outcome.written;
        journal_ = outcome.journal;
    }
    return judged(std::move(outcome));
}

std::optional<platform::IoFailure> LogoJob::fitTexture() {
    try {
        package::fitLogoToSize(game_.package(values_.name), values_.size, cursor_, written_,
                               journal_.get());
    } catch (const platform::IoFailure& failure) {
        cleanUp();
        return failure;
    }
    return std::nullopt;
}

void LogoJob::cleanUp() {
    if (packageReady()) {
        cleaned_ = true;
        package::limpiar(game_.package(values_.name), cursor_, written_, journal_.get());
        journal_.reset();
    }
    forget();
}

void LogoJob::forget() {
    made_ = false;
    cleaned_ = false;
}

build::WaitHooks LogoJob::withStop(const build::WaitHooks& hooks, Questions& questions) const {
    build::WaitHooks asked = hooks;
    asked.stopRequested = [&questions] { return questions.stopTheTool(); };
    return asked;
}

BuildResult LogoJob::build(const ToolMaker& makeTool, const build::WaitHooks& hooks,
                           Questions& questions) {
    BuildResult result;
    for (;;) {
        // A failed build took the package folder with it: it is made again,
        // as the package step makes it.
        if (!packageReady()) {
            Preparation preparation = prepare();
            if (!preparation.ok()) {
                result.preparation = std::move(preparation);
                return result;
            }
            if ((result.fitFailure = fitTexture()))
                return result;
        }
        const build::BuildRequest request{game_,        values_.name, values_.withAudio,
                                          values_.size, written_,     journal_.get()};
        const std::unique_ptr<build::Tool> tool = makeTool();
        build::BuildOutcome outcome =
            build::runBuild(request, cursor_, *tool, withStop(hooks, questions));
        written_ = outcome.written;
        if (outcome.cleanedUp) {
            cleaned_ = true;
            journal_.reset();
        }
        const bool again = outcome.result == build::BuildOutcome::Result::GameRunning &&
                           questions.tryAgainWhileTheGameRuns(outcome.runningGame);
        result.outcome = std::move(outcome);
        if (!again)
            return result;
    }
}

game::ServerConfigurations LogoJob::serverConfigurations() const {
    return game::serverConfigurations(game_.layout(), platform::homeFolder());
}

bool LogoJob::packageBuilt() const {
    return platform::fileExists(game_.paths().compiledPackage(values_.name));
}

build::RedirectOutcome LogoJob::makeRedirect(build::Tool& tool, const build::WaitHooks& hooks,
                                             Questions& questions) {
    return build::makeRedirectFile(game_, values_.name, tool, withStop(hooks, questions));
}

ConfigurationChoice LogoJob::chooseConfiguration(Questions& questions,
                                                 const std::optional<std::string>& given) {
    ConfigurationChoice choice;
    if (given) {
        choice.file = *given;
        choice.result = platform::fileExists(*given) ? ConfigurationChoice::Result::Chosen
                                                     : ConfigurationChoice::Result::NoSuchFile;
        return choice;
    }
    choice.files = build::serverConfigurationFiles(game_, platform::homeFolder());
    if (choice.files.empty()) {
        choice.result = ConfigurationChoice::Result::NoneThere;
        return choice;
    }
    if (const std::optional<std::string> chosen = questions.whichConfiguration(choice.files)) {
        choice.file = *chosen;
        choice.result = ConfigurationChoice::Result::Chosen;
    }
    return choice;
}

LinesResult LogoJob::addServerLines(const std::string& file, Questions& questions) {
    LinesResult result;
    try {
        result.others = build::otherLogos(game_, file, values_.name);
    } catch (const platform::IoFailure& failure) {
        result.readFailure = failure;
        return result;
    }
    result.replacing = !result.others.empty() && questions.replaceOtherLogos(result.others);
    result.edit = build::addServerLines(
        {game_, file, values_.name, result.replacing ? result.others : std::vector<std::string>{}},
        build::datedBackupName, [&questions] { return questions.stopTheTool(); });
    return result;
}

bool LogoJob::claimable(CheckResult& result) const {
    build::ClaimRules rules;
    rules.settle = build::ClaimRules::Settle::LookOnly;
    const build::GameFolderClaim claim = build::claimGameFolder(game_, rules);
    result.folder = claim.toolFolder;
    result.runningGame = claim.runningGame;
    if (claim.result == build::GameFolderClaim::Result::Busy)
        result.result = CheckResult::Result::Busy;
    else if (claim.result == build::GameFolderClaim::Result::GameRunning)
        result.result = CheckResult::Result::GameRunning;
    return result.result == CheckResult::Result::Ready;
}

CheckResult LogoJob::check(const std::optional<std::string>& serverFile) const {
    CheckResult result;
    package::PrepareOutcome named;
    named.problem = package::nameProblem(game_.paths(), values_.name);
    result.preparation = judged(std::move(named));
    if (!result.preparation.ok()) {
        result.result = CheckResult::Result::NameRefused;
        return result;
    }
    if (!claimable(result))
        return result;
    const build::Configuration configuration(game_.layout().toolFolder());
    if (configuration.exists()) {
        result.configuration =
            build::checkConfiguration(platform::readWholeFile(configuration.live()));
        if (result.configuration.problem != build::ConfigurationCheck::Problem::None) {
            result.result = CheckResult::Result::BadConfiguration;
            result.liveConfiguration = game_.layout().shownInToolFolder(configuration.liveName());
            return result;
        }
    }
    // The edit's own reading of the file, so that the answer is the run's.
    if (serverFile) {
        result.lines = build::previewServerLines({game_, *serverFile, values_.name, {}});
        if (linesRefused(result.lines.result))
            result.result = CheckResult::Result::LinesRefused;
    }
    return result;
}

CheckResult LogoJob::checkLines(const std::string& serverFile) const {
    CheckResult result;
    if (!claimable(result))
        return result;
    result.lines = build::previewServerLines({game_, serverFile, values_.name, {}});
    if (linesRefused(result.lines.result))
        result.result = CheckResult::Result::LinesRefused;
    return result;
}

} // namespace tavrin::job
