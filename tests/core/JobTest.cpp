// The logo package's whole job, as every front-end drives it: the steps in
// order with the stand-in tool, and what each asks through the questions.
#include "build/GameTool.h"
#include "game/GamePaths.h"
#include "job/LogoJob.h"
#include "platform/FileSystem.h"
#include "platform/LockedFile.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/HeldTool.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace tavrin;
namespace support = tavrin::testing;

const std::string kMedia = std::string(TAVRIN_TEST_DATA) + "/media/";

// Answers as a test sets them, and remembers what was asked.
class FakeAnswers : public job::Conversions, public job::Questions {
public:
    std::optional<std::string> pictureAnswer;
    std::optional<std::string> soundAnswer;
    std::function<bool()> tryAgain = [] { return false; };
    std::function<std::optional<std::string>(const std::vector<std::string>&)> choose =
        [](const std::vector<std::string>& files) { return files.front(); };
    bool replace = false;
    std::function<bool()> stop = [] { return false; };

    std::vector<job::PictureCheck> pictures;
    std::vector<job::SoundCheck> sounds;
    int runningGames = 0;
    std::vector<std::vector<std::string>> choices;
    std::vector<std::vector<std::string>> othersAsked;

    std::optional<std::string> convertPicture(const job::PictureCheck& check) override {
        pictures.push_back(check);
        return pictureAnswer;
    }
    std::optional<std::string> convertSound(const job::SoundCheck& check) override {
        sounds.push_back(check);
        return soundAnswer;
    }
    bool tryAgainWhileTheGameRuns(const build::RunningGame&) override {
        ++runningGames;
        return tryAgain();
    }
    std::optional<std::string> whichConfiguration(const std::vector<std::string>& files) override {
        choices.push_back(files);
        return choose(files);
    }
    bool replaceOtherLogos(const std::vector<std::string>& others) override {
        othersAsked.push_back(others);
        return replace;
    }
    bool stopTheTool() override { return stop(); }
};

class JobTest : public ::testing::Test {
protected:
    JobTest() : home_("HOME") {
        support::setVariable("HOME", homeFolder_.str().c_str());
        job_.values() = {"milogo", game_.picture(), game_.sound(), true, 128};
    }

    game::Installation installation() const { return support::installationIn(game_.rootString()); }
    job::ToolMaker stockTool() {
        return [this] {
            ++toolsMade_;
            return std::make_unique<build::GameTool>(installation().layout());
        };
    }
    fs::path configuration() const { return game_.system() / "UnrealTournament.ini"; }

    support::VariableGuard home_;
    support::TempDir homeFolder_;
    support::GameFolder game_{{support::ToolPlacement::Link, support::stockConfiguration(), true}};
    job::LogoJob job_{installation()};
    FakeAnswers answers_;
    int toolsMade_ = 0;
};

TEST_F(JobTest, EveryStepInTurnEndsWithThePackageItsLinesAndItsRedirectFile) {
    EXPECT_TRUE(job_.recover().front().recovery.kind == build::Recovery::Kind::Nothing);
    EXPECT_EQ(job_.checkMedia(answers_).result, job::MediaOutcome::Result::Accepted);
    EXPECT_TRUE(answers_.pictures.empty()) << "the game takes the sample picture as it is";
    EXPECT_TRUE(answers_.sounds.empty());

    const job::Preparation prepared = job_.prepare();
    ASSERT_TRUE(prepared.ok());
    EXPECT_TRUE(job_.packageReady());
    EXPECT_EQ(job_.fitTexture(), std::nullopt);
    const job::BuildResult built = job_.build(stockTool(), {}, answers_);
    ASSERT_TRUE(built.built());
    EXPECT_EQ(toolsMade_, 1);
    EXPECT_TRUE(job_.cleanedUp());
    EXPECT_FALSE(job_.packageReady());
    EXPECT_TRUE(job_.packageBuilt());
    EXPECT_FALSE(fs::exists(game_.root() / "milogo"));
    EXPECT_EQ(support::readFile(configuration()), support::stockConfiguration());

    build::GameTool tool(installation().layout());
    EXPECT_EQ(job_.makeRedirect(tool, {}, answers_).result, build::RedirectOutcome::Result::Made);
    EXPECT_TRUE(fs::exists(game_.system() / "milogo.u.uz"));

    const job::ConfigurationChoice choice = job_.chooseConfiguration(answers_);
    ASSERT_EQ(choice.result, job::ConfigurationChoice::Result::Chosen);
    ASSERT_EQ(answers_.choices.size(), 1U);
    const job::LinesResult lines = job_.addServerLines(choice.file, answers_);
    EXPECT_EQ(lines.edit.result, build::ServerLinesOutcome::Result::Added);
    EXPECT_TRUE(answers_.othersAsked.empty()) << "no other logo to ask about";
    const std::string now = support::readFile(configuration());
    EXPECT_NE(now.find("ServerPackages=milogo\r\nServerActors=milogo.SplashNotify\r\n"),
              std::string::npos);
}

// A build that failed took its package folder with it; the next "Compilar"
// makes it again from the values before it builds.
TEST_F(JobTest, TheNextBuildMakesAgainThePackageAFailedOneTookAway) {
    ASSERT_TRUE(job_.prepare().ok());
    ASSERT_EQ(job_.fitTexture(), std::nullopt);
    const job::BuildResult failed = job_.build(
        [] {
            auto tool = std::make_unique<support::FakeTool>();
            tool->refuseStart = true;
            return tool;
        },
        {}, answers_);
    ASSERT_TRUE(failed.outcome);
    EXPECT_EQ(failed.outcome->result, build::BuildOutcome::Result::NoPackage);
    EXPECT_FALSE(job_.packageReady());
    EXPECT_FALSE(fs::exists(game_.root() / "milogo"));

    const job::BuildResult built = job_.build(stockTool(), {}, answers_);
    EXPECT_FALSE(built.preparation);
    EXPECT_TRUE(built.built());
    EXPECT_FALSE(fs::exists(game_.root() / "milogo"));
    // The texture of the size chosen: the stand-in writes down what it
    // imported.
    EXPECT_NE(support::readFile(game_.system() / "milogo.u")
                  .find("Texture: KestalLogo from Textures\\logo.pcx, 128x128\r\n"),
              std::string::npos);
}

// When the package cannot be made again, the build says why and runs no tool.
TEST_F(JobTest, APackageThatCannotBeMadeAgainRunsNoTool) {
    job_.values().picture = game_.beside("gone.pcx").string();
    const job::BuildResult result = job_.build(stockTool(), {}, answers_);
    ASSERT_TRUE(result.preparation);
    EXPECT_EQ(result.preparation->outcome.problem, package::PrepareProblem::NoPicture);
    EXPECT_FALSE(result.outcome);
    EXPECT_EQ(toolsMade_, 0);
}

// Another program holding the game folder is no running game: the question
// about trying again is only for a game, and nothing is asked or run.
TEST_F(JobTest, ABusyFolderIsToldWithoutAQuestion) {
    platform::LockedFile held((game_.system() / "tavrin.journal").string());
    ASSERT_TRUE(held.held());
    ASSERT_TRUE(job_.prepare().ok());
    const job::BuildResult result = job_.build(stockTool(), {}, answers_);
    ASSERT_TRUE(result.outcome);
    EXPECT_EQ(result.outcome->result, build::BuildOutcome::Result::Busy);
    EXPECT_EQ(answers_.runningGames, 0);
    EXPECT_TRUE(job_.packageReady()) << "kept for the next try";
}

// Stopping is asked of the questions while the tool runs: the tool goes, the
// configuration comes back and the package is cleaned up.
TEST_F(JobTest, TheToolStopsWhenTheQuestionsSaySo) {
    ASSERT_TRUE(job_.prepare().ok());
    support::FakeClock clock;
    // Kept past the build, which lets its own go.
    const auto made = std::make_shared<support::FakeTool>(&clock);
    int asked = 0;
    answers_.stop = [&] { return ++asked > 3; };
    build::WaitHooks hooks;
    hooks.now = clock.function();
    const job::BuildResult result =
        job_.build([&] { return std::make_unique<support::HeldTool>(made); }, hooks, answers_);
    ASSERT_TRUE(result.outcome);
    EXPECT_EQ(result.outcome->result, build::BuildOutcome::Result::Stopped);
    EXPECT_EQ(made->stops, 1);
    EXPECT_GT(asked, 3);
    EXPECT_EQ(support::readFile(configuration()), support::stockConfiguration());
    EXPECT_FALSE(fs::exists(game_.root() / "milogo"));
}

// The configuration the lines go into: the one given, or one of those a
// server reads as the questions choose; none there is told, not asked.
TEST_F(JobTest, TheLinesConfigurationIsTheOneGivenOrTheOneChosen) {
    const std::string given = game_.beside("Server.ini").string();
    EXPECT_EQ(job_.chooseConfiguration(answers_, given).result,
              job::ConfigurationChoice::Result::NoSuchFile);
    support::writeFile(given, "[Engine.GameEngine]\r\n");
    const job::ConfigurationChoice named = job_.chooseConfiguration(answers_, given);
    EXPECT_EQ(named.result, job::ConfigurationChoice::Result::Chosen);
    EXPECT_EQ(named.file, given);
    EXPECT_TRUE(answers_.choices.empty()) << "a file given is not asked about";

    answers_.choose = [](const std::vector<std::string>&) { return std::nullopt; };
    EXPECT_EQ(job_.chooseConfiguration(answers_).result,
              job::ConfigurationChoice::Result::NotChosen);
    ASSERT_EQ(answers_.choices.size(), 1U);
    // The tool's own configuration, the one a server started with it reads.
    ASSERT_EQ(answers_.choices[0].size(), 1U);
    EXPECT_EQ(fs::path(platform::resolvePath(answers_.choices[0][0])), configuration());

    fs::remove(configuration());
    answers_.choices.clear();
    EXPECT_EQ(job_.chooseConfiguration(answers_).result,
              job::ConfigurationChoice::Result::NoneThere);
    EXPECT_TRUE(answers_.choices.empty());
}

// Another logo's lines give way only when the questions say so.
TEST_F(JobTest, OtherLogosLinesGiveWayWhenTheAnswerSaysSo) {
    support::writeFile(game_.system() / "otrologo.u", "compilado");
    const std::string server = game_.beside("Server.ini").string();
    const std::string before = "[Engine.GameEngine]\r\nServerPackages=otrologo\r\n"
                               "ServerActors=otrologo.SplashNotify\r\n";
    for (const bool replace : {false, true}) {
        support::writeFile(server, before);
        answers_.replace = replace;
        const job::LinesResult lines = job_.addServerLines(server, answers_);
        EXPECT_EQ(lines.others, std::vector<std::string>{"otrologo"});
        EXPECT_EQ(lines.replacing, replace);
        EXPECT_EQ(lines.edit.result, build::ServerLinesOutcome::Result::Added);
        const std::string after = support::readFile(server);
        EXPECT_EQ(after.find("otrologo") == std::string::npos, replace) << after;
    }
}

// What --comprobar finds, changing nothing: a name taken, a folder held.
TEST_F(JobTest, TheCheckChangesNothingAndSaysWhatStandsInTheWay) {
    EXPECT_EQ(job_.check(std::nullopt).result, job::CheckResult::Result::Ready);
    EXPECT_FALSE(fs::exists(game_.system() / "tavrin.journal")) << "no lock was taken";
    {
        platform::LockedFile held((game_.system() / "tavrin.journal").string());
        ASSERT_TRUE(held.held());
        const job::CheckResult busy = job_.check(std::nullopt);
        EXPECT_EQ(busy.result, job::CheckResult::Result::Busy);
        EXPECT_EQ(busy.folder, installation().layout().toolFolder());
    }
    support::writeFile(game_.system() / "milogo.u", "compilado");
    const job::CheckResult taken = job_.check(std::nullopt);
    EXPECT_EQ(taken.result, job::CheckResult::Result::NameRefused);
    EXPECT_EQ(taken.preparation.outcome.problem, package::PrepareProblem::NameTaken);
    EXPECT_EQ(taken.preparation.newName, std::optional<std::string>("milogo2"));
    EXPECT_EQ(support::readFile(configuration()), support::stockConfiguration());
}

struct MediaCase {
    const char* name;
    std::string picture; // in the test data, or "" for the game's sample
    std::string sound;
    bool answered;        // the conversion the questions give
    int pictureQuestions; // how many times the picture was offered
    int soundQuestions;
    job::MediaOutcome::Result result;
};

void PrintTo(const MediaCase& row, std::ostream* out) {
    *out << row.name;
}

class JobMedia : public JobTest, public ::testing::WithParamInterface<MediaCase> {};

// The media check asks only about what the game cannot take, and uses what
// the answer gives.
TEST_P(JobMedia, OnlyWhatTheGameCannotTakeIsOffered) {
    const MediaCase& row = GetParam();
    if (!row.picture.empty())
        job_.values().picture = kMedia + row.picture;
    if (!row.sound.empty())
        job_.values().sound = kMedia + row.sound;
    if (row.answered) {
        answers_.pictureAnswer = game_.picture();
        answers_.soundAnswer = game_.sound();
    }
    const job::MediaOutcome outcome = job_.checkMedia(answers_);
    EXPECT_EQ(outcome.result, row.result);
    EXPECT_EQ(static_cast<int>(answers_.pictures.size()), row.pictureQuestions);
    EXPECT_EQ(static_cast<int>(answers_.sounds.size()), row.soundQuestions);
    if (row.result == job::MediaOutcome::Result::Accepted) {
        EXPECT_EQ(job_.values().picture,
                  row.pictureQuestions ? game_.picture() : kMedia + row.picture);
        EXPECT_EQ(job_.values().sound, row.soundQuestions ? game_.sound() : kMedia + row.sound);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, JobMedia,
    ::testing::Values(
        MediaCase{"BothTaken", "imagemagick-256-colours-64.pcx", "sox-mono-8-bit-22050.wav", false,
                  0, 0, job::MediaOutcome::Result::Accepted},
        MediaCase{"PngConverted", "imagemagick-rgba-40x30.png", "sox-mono-8-bit-22050.wav", true, 1,
                  0, job::MediaOutcome::Result::Accepted},
        MediaCase{"PcxOfTheWrongKindRefused", "imagemagick-24-bit-128x64.pcx",
                  "sox-mono-8-bit-22050.wav", false, 1, 0,
                  job::MediaOutcome::Result::PictureRefused},
        MediaCase{"StereoConverted", "imagemagick-256-colours-64.pcx",
                  "sox-stereo-16-bit-44100.wav", true, 0, 1, job::MediaOutcome::Result::Accepted},
        MediaCase{"StereoRefused", "imagemagick-256-colours-64.pcx", "sox-stereo-16-bit-44100.wav",
                  false, 0, 1, job::MediaOutcome::Result::SoundRefused},
        MediaCase{"NoPicture", "none.pcx", "sox-mono-8-bit-22050.wav", true, 0, 0,
                  job::MediaOutcome::Result::NoPicture},
        MediaCase{"NoSound", "imagemagick-rgba-40x30.png", "none.wav", true, 0, 0,
                  job::MediaOutcome::Result::NoSound}),
    [](const ::testing::TestParamInfo<MediaCase>& row) { return std::string(row.param.name); });

// What the check saw is what the front-end words: the picture's kind and
// the PCX header's verdicts, a picture given for the sound.
TEST_F(JobTest, TheQuestionsAreToldWhatTheCheckSaw) {
    job_.values().picture = kMedia + "imagemagick-24-bit-128x64.pcx";
    job_.values().sound = kMedia + "imagemagick-rgba-40x30.png";
    answers_.pictureAnswer = game_.picture();
    job_.checkMedia(answers_);
    ASSERT_EQ(answers_.pictures.size(), 1U);
    EXPECT_EQ(answers_.pictures[0].kind, media::PictureKind::Pcx);
    EXPECT_FALSE(answers_.pictures[0].problems.empty());
    ASSERT_EQ(answers_.sounds.size(), 1U);
    EXPECT_EQ(answers_.sounds[0].pictureKind, media::PictureKind::Png);
    EXPECT_EQ(answers_.sounds[0].verdict.problem, media::WavProblem::NotWav);
}

} // namespace
