// The one claim every change of the game folder passes first: the build, the
// server's lines, the redirect file and the check that changes nothing all
// find another build's lock and stop there, and each settles (or not) what an
// interrupted build left as its rules say.
#include "build/BuildRun.h"
#include "build/GameFolderClaim.h"
#include "build/GameTool.h"
#include "build/Redirect.h"
#include "build/ServerLines.h"
#include "platform/LockedFile.h"
#include "tests/support/Environment.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tavrin;
namespace support = tavrin::testing;

const std::string kServer = "[Engine.GameEngine]\r\nServerPackages=Botpack\r\n";

class ClaimTest : public ::testing::Test {
protected:
    ClaimTest() : home_("HOME") {
        support::setVariable("HOME", homeFolder_.str().c_str());
        support::writeFile(server(), kServer);
        support::writeFile(game_.system() / "milogo.u", "compilado");
    }

    game::Installation installation() const { return support::installationIn(game_.rootString()); }
    fs::path server() const { return game_.beside("Server.ini"); }
    fs::path journal() const { return game_.system() / "tavrin.journal"; }

    support::VariableGuard home_;
    support::TempDir homeFolder_;
    support::GameFolder game_{{support::ToolPlacement::Link, support::stockConfiguration()}};
};

// Who claims the folder, and whether it found it held.
struct ClaimerCase {
    const char* name;
    std::function<bool(ClaimTest&, const game::Installation&)> foundBusy;
};

void PrintTo(const ClaimerCase& row, std::ostream* out) {
    *out << row.name;
}

class EveryClaimer : public ClaimTest, public ::testing::WithParamInterface<ClaimerCase> {
public:
    fs::path serverFile() const { return server(); }
};

TEST_P(EveryClaimer, FindsAnotherBuildsLockAndTouchesNothing) {
    platform::LockedFile held(journal().string());
    ASSERT_TRUE(held.held());
    const std::set<std::string> before = support::entries(game_.system());
    EXPECT_TRUE(GetParam().foundBusy(*this, installation()));
    EXPECT_EQ(support::entries(game_.system()), before);
    EXPECT_EQ(support::readFile(server()), kServer);
    EXPECT_EQ(support::readFile(game_.system() / "UnrealTournament.ini"),
              support::stockConfiguration());
}

INSTANTIATE_TEST_SUITE_P(
    Claimers, EveryClaimer,
    ::testing::Values(
        ClaimerCase{"Build",
                    [](ClaimTest&, const game::Installation& game) {
                        support::prepareLogoPackage(game.base(), "otrologo");
                        build::GameTool tool(game.layout());
                        return support::buildWith(tool, game.base(), "otrologo").result ==
                               build::BuildOutcome::Result::Busy;
                    }},
        ClaimerCase{"ServerLines",
                    [](ClaimTest& test, const game::Installation& game) {
                        const auto& self = static_cast<EveryClaimer&>(test);
                        return build::addServerLines(
                                   {game, self.serverFile().string(), "milogo", {}})
                                   .result == build::ServerLinesOutcome::Result::Busy;
                    }},
        ClaimerCase{"RedirectFile",
                    [](ClaimTest&, const game::Installation& game) {
                        support::FakeTool tool;
                        const build::RedirectOutcome outcome =
                            build::makeRedirectFile(game, "milogo", tool, {});
                        return outcome.result == build::RedirectOutcome::Result::Busy &&
                               tool.starts.empty();
                    }},
        ClaimerCase{"Check",
                    [](ClaimTest&, const game::Installation& game) {
                        build::ClaimRules rules;
                        rules.settle = build::ClaimRules::Settle::LookOnly;
                        return build::claimGameFolder(game, rules).result ==
                               build::GameFolderClaim::Result::Busy;
                    }}),
    [](const ::testing::TestParamInfo<ClaimerCase>& row) { return std::string(row.param.name); });

struct SettleCase {
    const char* name;
    build::ClaimRules::Settle settle;
    build::GameFolderClaim::Result result;
    build::Recovery::Kind recovery;
};

void PrintTo(const SettleCase& row, std::ostream* out) {
    *out << row.name;
}

class Settling : public ClaimTest, public ::testing::WithParamInterface<SettleCase> {};

// A patched copy no journal speaks for may be the user's: a build waits for
// the user's eye, an edit of the server's file (which it does not touch) and
// a check that changes nothing go on.
TEST_P(Settling, WhatAnInterruptedBuildLeftIsSettledAsTheRulesSay) {
    const SettleCase& row = GetParam();
    support::writeFile(game_.system() / "utaux.ini", "[Engine.GameEngine]\r\n");
    build::ClaimRules rules;
    rules.settle = row.settle;
    {
        build::GameFolderClaim claim = build::claimGameFolder(installation(), rules);
        EXPECT_EQ(claim.result, row.result);
        EXPECT_EQ(claim.recovery.kind, row.recovery);
        EXPECT_EQ(claim.toolFolder, installation().layout().toolFolder());
        // Held while the claim lasts, for work that takes it.
        EXPECT_EQ(platform::LockedFile::heldElsewhere(journal().string()),
                  row.settle != build::ClaimRules::Settle::LookOnly);
    }
    EXPECT_FALSE(fs::exists(journal())) << "the lock goes with the claim";
    EXPECT_TRUE(fs::exists(game_.system() / "utaux.ini")) << "not the claim's to remove";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Settling,
    ::testing::Values(
        SettleCase{"Always", build::ClaimRules::Settle::Always,
                   build::GameFolderClaim::Result::Blocked, build::Recovery::Kind::UnknownCopy},
        SettleCase{"WhenTheJournalSpeaks", build::ClaimRules::Settle::WhenTheJournalSpeaks,
                   build::GameFolderClaim::Result::Claimed, build::Recovery::Kind::Nothing},
        SettleCase{"LookOnly", build::ClaimRules::Settle::LookOnly,
                   build::GameFolderClaim::Result::Claimed, build::Recovery::Kind::Nothing}),
    [](const ::testing::TestParamInfo<SettleCase>& row) { return std::string(row.param.name); });

} // namespace
