// What tavrin-cli answers a script with for each outcome of the job, and the
// words of a check, in process: no run of the program is needed for them.
#include "cli/Outcomes.h"

#include "cli/ExitCodes.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "tests/support/GameFolder.h"
#include "tests/support/WholeBuild.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

using namespace tavrin;
using namespace tavrin::cli;
namespace support = tavrin::testing;

struct CodeCase {
    const char* name;
    int code;
    int expected;
};

void PrintTo(const CodeCase& row, std::ostream* out) {
    *out << row.name;
}

class ExitCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ExitCodes, AreTheOnesTheManualPageLists) {
    EXPECT_EQ(GetParam().code, GetParam().expected);
}

using Build = build::BuildOutcome::Result;
using Lines = build::ServerLinesOutcome::Result;
using Made = build::RedirectOutcome::Result;

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ExitCodes,
    ::testing::Values(
        CodeCase{"Built", exitCodeOf(Build::Built), kSuccess},
        CodeCase{"NoPackage", exitCodeOf(Build::NoPackage), kToolFailed},
        CodeCase{"SwapRefused", exitCodeOf(Build::SwapRefused), kConfiguration},
        CodeCase{"Blocked", exitCodeOf(Build::Blocked), kConfiguration},
        CodeCase{"BadConfiguration", exitCodeOf(Build::BadConfiguration), kConfiguration},
        CodeCase{"BuildIoFailed", exitCodeOf(Build::IoFailed), kOtherFailure},
        CodeCase{"NotMoved", exitCodeOf(Build::NotMoved), kOtherFailure},
        CodeCase{"BuildBusy", exitCodeOf(Build::Busy), kBusy},
        CodeCase{"BuildGameRunning", exitCodeOf(Build::GameRunning), kBusy},
        CodeCase{"LinesAdded", exitCodeOf(Lines::Added), kSuccess},
        CodeCase{"LinesAlreadyThere", exitCodeOf(Lines::AlreadyThere), kSuccess},
        CodeCase{"LinesBusy", exitCodeOf(Lines::Busy), kBusy},
        CodeCase{"LinesGameRunning", exitCodeOf(Lines::GameRunning), kBusy},
        CodeCase{"LinesIoFailed", exitCodeOf(Lines::IoFailed), kOtherFailure},
        CodeCase{"OwnerNotKept", exitCodeOf(Lines::OwnerNotKept), kOtherFailure},
        CodeCase{"NoSection", exitCodeOf(Lines::NoSection), kConfiguration},
        CodeCase{"UnknownEncoding", exitCodeOf(Lines::UnknownEncoding), kConfiguration},
        CodeCase{"NoConfiguration", exitCodeOf(Lines::NoConfiguration), kConfiguration},
        CodeCase{"LinesBlocked", exitCodeOf(Lines::Blocked), kConfiguration},
        CodeCase{"UzMade", exitCodeOf(Made::Made), kSuccess},
        CodeCase{"UzNoPackage", exitCodeOf(Made::NoPackage), kToolFailed},
        CodeCase{"UzAlreadyThere", exitCodeOf(Made::AlreadyThere), kToolFailed},
        CodeCase{"UzNotMade", exitCodeOf(Made::NotMade), kToolFailed},
        CodeCase{"UzBusy", exitCodeOf(Made::Busy), kBusy},
        CodeCase{"UzGameRunning", exitCodeOf(Made::GameRunning), kBusy},
        CodeCase{"UzBlocked", exitCodeOf(Made::Blocked), kConfiguration},
        CodeCase{"UzIoFailed", exitCodeOf(Made::IoFailed), kOtherFailure}),
    [](const ::testing::TestParamInfo<CodeCase>& row) { return std::string(row.param.name); });

// A stop ends with 128 and the signal's number, whichever step it stopped.
TEST(StopCodes, AreTheSignalsOwn) {
    const int stopped = stoppedBySignal();
    EXPECT_EQ(exitCodeOf(Build::Stopped), stopped);
    EXPECT_EQ(exitCodeOf(Lines::Stopped), stopped);
    EXPECT_EQ(exitCodeOf(Made::Stopped), stopped);
    EXPECT_EQ(stopped, kStoppedBySignal + platform::stopSignal());
}

// The check's refusals take the exit code and the words of the step they
// stand for.
TEST(CheckOutcomes, AreWordedAndCodedAsTheStepsTheyStandFor) {
    const support::GameFolder game;
    job::LogoJob job(support::installationIn(game.rootString()));
    job.values().name = "milogo";

    job::CheckResult check;
    EXPECT_EQ(exitCodeOf(check), kSuccess);
    EXPECT_EQ(checkRefusalText(job, check), "");

    check.result = job::CheckResult::Result::Busy;
    check.folder = "/srv/ut/System";
    EXPECT_EQ(exitCodeOf(check), kBusy);
    EXPECT_EQ(checkRefusalText(job, check),
              "Otra compilación está en marcha en la carpeta del juego " +
                  platform::absolutePath("/srv/ut/System") +
                  ".\nNo se ha tocado nada. Espera a que termine y vuelve a ejecutar tavrin-cli.");

    check.result = job::CheckResult::Result::LinesRefused;
    check.lines.result = build::ServerLinesOutcome::Result::NoSection;
    EXPECT_EQ(exitCodeOf(check), kConfiguration);
    check.lines.result = build::ServerLinesOutcome::Result::Busy;
    EXPECT_EQ(exitCodeOf(check), kBusy);

    check.result = job::CheckResult::Result::NameRefused;
    EXPECT_EQ(exitCodeOf(check), kMediaRefused);
}

} // namespace
