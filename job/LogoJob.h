#pragma once

#include "build/BuildRun.h"
#include "build/ConfigCheck.h"
#include "build/GameFolderClaim.h"
#include "build/Redirect.h"
#include "build/ServerLines.h"
#include "build/StartRecovery.h"
#include "build/ToolRuns.h"
#include "game/GameLayout.h"
#include "game/Installation.h"
#include "media/PcxCheck.h"
#include "media/PictureKind.h"
#include "media/WavCheck.h"
#include "package/NameRule.h"
#include "package/Workspace.h"
#include "platform/Cursor.h"
#include "platform/IoFailure.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One logo package from the game folder to the server's lines, for every
// front-end: the wizard's steps and tavrin-cli's run call the same steps in
// the same order and word what each returns. Nothing here speaks to the
// user: what a step must ask goes through Questions, what it gives back is an
// outcome.
namespace tavrin::job {

// A picture the game cannot take, as its check found it.
struct PictureCheck {
    std::string path;
    // What its first bytes are; a file that is no picture may be a sound.
    media::PictureKind kind = media::PictureKind::None;
    media::SoundKind soundKind = media::SoundKind::None;
    bool empty = false;
    // The PCX header's verdicts, when it was judged as a PCX (by its name or
    // its first bytes).
    media::PcxProblems problems;
};

// A sound the game cannot take, as its check found it.
struct SoundCheck {
    std::string path;
    media::WavVerdict verdict;
    // What its first bytes are as a picture: a picture given for the sound
    // is no greeting, converted or not.
    media::PictureKind pictureKind = media::PictureKind::None;
};

// What the media check asks when the game cannot take a file: the front-end
// converts it, as it is the one that reads pictures and sounds of other kinds.
class Conversions {
public:
    virtual ~Conversions() = default;
    // The file to use instead of the picture (its conversion), or nothing
    // when it is not to be used; the front-end has told why.
    virtual std::optional<std::string> convertPicture(const PictureCheck& check) = 0;
    // Likewise for the sound.
    virtual std::optional<std::string> convertSound(const SoundCheck& check) = 0;
};

// What the steps past the media ask the person the job works for. Each
// front-end answers in its own way: the wizard with its boxes, the command
// line with its options.
class Questions {
public:
    virtual ~Questions() = default;
    // The game runs from its folder (`running`), so the build did nothing:
    // whether to try again now.
    virtual bool tryAgainWhileTheGameRuns(const build::RunningGame& running) = 0;
    // Which server configuration gets the two lines, among `files` (those a
    // server started from the game folder reads, at least one); nothing:
    // none.
    virtual std::optional<std::string>
    whichConfiguration(const std::vector<std::string>& files) = 0;
    // Whether the lines of `others`, logos the server loads already, give
    // way to this one's.
    virtual bool replaceOtherLogos(const std::vector<std::string>& others) = 0;
    // Asked while the game's tool runs or the server's configuration is
    // edited: whether to stop now.
    virtual bool stopTheTool() = 0;
};

// What the job is about: set by the front-end before the steps that read it.
struct LogoValues {
    std::string name;
    // As the user gave them: relative paths are taken from the game folder.
    std::string picture;
    std::string sound;
    bool withAudio = true;
    int size = 256; // the edge the logo is drawn at: 64, 128 or 256
};

struct MediaOutcome {
    enum class Result {
        Accepted,       // the game takes both (the converted files, if any)
        NoPicture,      // no file at the picture's path
        NoSound,        // the greeting is wanted and no file is at its path
        PictureRefused, // not taken and not converted: the front-end has told why
        SoundRefused,
    };
    Result result = Result::Accepted;
    // NoPicture, NoSound: the path looked at.
    std::string path;
};

struct Preparation {
    package::PrepareOutcome outcome;
    // Refused while BASE\System\NAME.u exists: the name of a new version to
    // suggest (package::newVersionName(), empty when there is none).
    std::optional<std::string> newName;
    // Why the name is refused, when it breaks a rule.
    package::NameRule nameRule = package::NameRule::None;
    bool ok() const { return outcome.problem == package::PrepareProblem::None; }
};

struct BuildResult {
    // The package a failed build took away had to be made again: what came
    // of that, when it did not work (no build ran).
    std::optional<Preparation> preparation;
    std::optional<platform::IoFailure> fitFailure;
    // The build's, once one ran; the last one when the user tried again
    // while the game ran.
    std::optional<build::BuildOutcome> outcome;
    bool built() const { return outcome && outcome->result == build::BuildOutcome::Result::Built; }
};

struct ConfigurationChoice {
    enum class Result {
        Chosen,
        NoneThere,  // no configuration a server reads, and none was given
        NotChosen,  // the user chose none of them
        NoSuchFile, // the file given is not there
    };
    Result result = Result::NotChosen;
    std::string file;
    // The files there were to choose among.
    std::vector<std::string> files;
};

struct LinesResult {
    build::ServerLinesOutcome edit;
    // The other logos the configuration loads, and whether their lines were
    // to give way.
    std::vector<std::string> others;
    bool replacing = false;
    // The configuration could not be read for its logos: no edit ran.
    std::optional<platform::IoFailure> readFailure;
};

// A check that changes nothing (tavrin-cli --comprobar) past the media.
struct CheckResult {
    enum class Result {
        Ready,
        NameRefused,      // see `preparation`
        Busy,             // another build holds the game folder (`folder`)
        GameRunning,      // see `runningGame`
        BadConfiguration, // see `configuration`, the live file `liveConfiguration`
        LinesRefused,     // see `lines`
    };
    Result result = Result::Ready;
    Preparation preparation;
    std::string folder;
    build::RunningGame runningGame;
    build::ConfigurationCheck configuration;
    std::string liveConfiguration;
    build::ServerLinesOutcome lines;
};

// Makes the game's tool a build runs, once for each build.
using ToolMaker = std::function<std::unique_ptr<build::Tool>()>;

class LogoJob {
public:
    explicit LogoJob(game::Installation game);
    // A package folder not cleaned up stays, for the next start to settle.
    ~LogoJob();
    LogoJob(const LogoJob&) = delete;
    LogoJob& operator=(const LogoJob&) = delete;

    const game::Installation& game() const { return game_; }
    // Where the file work stands, from the game folder on.
    platform::Cursor& cursor() { return cursor_; }
    const platform::Cursor& cursor() const { return cursor_; }
    LogoValues& values() { return values_; }
    const LogoValues& values() const { return values_; }
    // Another game folder, where the file work then starts; only before
    // anything was made.
    void chooseGame(game::Installation game);

    // What an interrupted build left in the game folder, settled: the first
    // thing any front-end does in a game folder.
    std::vector<build::FolderRecovery> recover();

    // The picture and the sound as the game takes them; those it cannot
    // take offered for conversion, the values then naming the converted
    // files.
    MediaOutcome checkMedia(Conversions& conversions);

    // The package folder made and filled from the values.
    Preparation prepare();
    // Its texture made the size of the values; when that fails the package
    // goes again, so that a later prepare() makes it anew.
    std::optional<platform::IoFailure> fitTexture();
    // The package folder was made since the job last started afresh, and
    // whether the clean-up (or the build's own) has run since.
    bool created() const { return made_; }
    bool cleanedUp() const { return cleaned_; }
    // The package folder this job made is there: made and not cleaned up.
    bool packageReady() const { return made_ && !cleaned_; }
    // The package folder goes, when this job made it and it is still there;
    // the job then starts afresh.
    void cleanUp();
    // The job starts afresh: nothing made, nothing cleaned up.
    void forget();

    // "Compilar": the package made again first when a failed build took it,
    // then the build; tried again while the user wants to after finding the
    // game running. `hooks` drive the front-end's progress and wait;
    // stopping the tool is asked of `questions`.
    BuildResult build(const ToolMaker& makeTool, const build::WaitHooks& hooks,
                      Questions& questions);

    // The configurations a server reads, for the lines shown below the
    // server's two lines.
    game::ServerConfigurations serverConfigurations() const;
    // BASE\System\NAME.u is there, built now or before.
    bool packageBuilt() const;

    // NAME.u.uz beside the package built.
    build::RedirectOutcome makeRedirect(build::Tool& tool, const build::WaitHooks& hooks,
                                        Questions& questions);

    // Which server configuration gets the lines: `given` when the user named
    // one, else as `questions` answers among those a server reads.
    ConfigurationChoice chooseConfiguration(Questions& questions,
                                            const std::optional<std::string>& given = {});
    // The two lines written into `file`, the other logos' giving way when
    // `questions` says so.
    LinesResult addServerLines(const std::string& file, Questions& questions);

    // Whether the package could be built and its lines added into
    // `serverFile`, changing nothing. A configuration that cannot be read
    // throws platform::IoFailure.
    CheckResult check(const std::optional<std::string>& serverFile) const;
    // Whether the lines of a NAME.u built before could be added to
    // `serverFile`, changing nothing.
    CheckResult checkLines(const std::string& serverFile) const;

private:
    Preparation judged(package::PrepareOutcome outcome) const;
    build::WaitHooks withStop(const build::WaitHooks& hooks, Questions& questions) const;
    bool claimable(CheckResult& result) const;

    game::Installation game_;
    platform::Cursor cursor_;
    LogoValues values_;
    bool made_ = false;
    bool cleaned_ = false;
    // What this job wrote into the package folder: all the clean-up deletes.
    package::WrittenFiles written_;
    // The package folder's journal, from prepare() until the clean-up.
    std::shared_ptr<package::PackageJournal> journal_;
};

} // namespace tavrin::job
