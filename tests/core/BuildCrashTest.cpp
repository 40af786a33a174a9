#include "build/BuildRun.h"
#include "build/ConfigPatch.h"
#include "build/SwapJournal.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "tests/support/Environment.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/Processes.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolGate.h"
#include "tests/support/WholeBuild.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace package = tavrin::package;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::ToolPlacement;
using tavrin::testing::writeFile;

const std::string kName = "milogo";

// The user's own configuration, with CR LF and LF line ends and none at the
// end: the user's file, not a copy of it, must be what comes back.
const std::string kUsers = "; mi servidor\r\n"
                           "[Engine.GameEngine]\r\n"
                           "ServerPackages=MiMod\r\n"
                           "[Editor.EditorEngine]\r\n"
                           "EditPackages=Core\r\n"
                           "EditPackages=UTBrowser\r\n"
                           "EditPackages=UTServerAdmin\r\n"
                           "Nota=una\nlinea\r\n"
                           "Final=sin fin de linea";
// What a build of `kName` makes live: the user's file, patched.
std::string patchedUsers() {
    build::ConfigPatcher patcher(kName);
    std::string out;
    patcher.feed(kUsers, out);
    patcher.finish(out);
    return out;
}

int occurrences(const std::string& text, const std::string& word) {
    int count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

// A game installation with the stand-in tool and a logo package prepared in
// it, as the wizard leaves it when "Compilar" is pressed.
class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override { prepare(); }
    void TearDown() override { tavrin::testing::clearVariable("UCC_STANDIN_DELAY_BEFORE_MS"); }

    void prepare() { base_ = tavrin::testing::prepareLogoPackage(game_.rootString(), kName); }

    bool runBuild() {
        return tavrin::testing::buildOnce(base_, kName, [this] {
            liveWhileBuilding_ = readFile(game_.system() / "UnrealTournament.ini");
        });
    }

    std::set<std::string> configurationFiles() const {
        return tavrin::testing::configurationFiles(game_.system());
    }

    // A build after the crash puts the user's file back byte for byte, with
    // our package listed once while it runs.
    void expectTheNextBuildRestoresTheUsersFile() {
        EXPECT_TRUE(runBuild());
        EXPECT_EQ(occurrences(liveWhileBuilding_, "EditPackages=" + kName + "\r\n"), 1);
        EXPECT_EQ(configurationFiles(), std::set<std::string>{"UnrealTournament.ini"});
        EXPECT_EQ(readFile(game_.system() / "UnrealTournament.ini"), kUsers);
        EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
    }

    GameFolder game_{{.tool = ToolPlacement::Link}};
    std::string base_;
    std::string liveWhileBuilding_;
};

TEST_F(CrashSafety, AnUninterruptedBuildGivesTheUsersFileBack) {
    writeFile(game_.system() / "UnrealTournament.ini", kUsers);
    expectTheNextBuildRestoresTheUsersFile();
    EXPECT_EQ(liveWhileBuilding_, patchedUsers());
}

// The wizard is killed while the game tool compiles; the configuration files
// stay as they were at that moment. Windows has no fork: its form of this test
// is in KilledBuildWindowsTest.cpp.
#ifndef _WIN32
TEST_F(CrashSafety, KilledWhileTheToolRuns) {
    writeFile(game_.system() / "UnrealTournament.ini", kUsers);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setpgid(0, 0);
        ::close(report[0]);
        tavrin::testing::setVariable("UCC_STANDIN_DELAY_BEFORE_MS", "60000");
        build::GameTool tool(tavrin::testing::installationIn(base_).layout());
        bool told = false;
        const auto tell = [&] {
            if (told)
                return;
            told = true;
            const char state = tool.hasEnded() ? 'e' : 'r';
            [[maybe_unused]] const auto ignored = ::write(report[1], &state, 1);
        };
        tavrin::testing::buildWith(tool, base_, kName, {}, tell);
        tell();
        ::pause();
        ::_exit(0);
    }
    ::setpgid(child, child);
    ::close(report[1]);
    pollfd watch{report[0], POLLIN, 0};
    char state = 0;
    if (::poll(&watch, 1, 60000) == 1 && ::read(report[0], &state, 1) != 1)
        state = 0;
    ::close(report[0]);
    // The tool runs in a process group of its own, as the wizard starts it:
    // it outlives the killed wizard, and the test ends it by its id.
    const std::vector<pid_t> tools = tavrin::testing::childrenOf(child);
    ::kill(-child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const pid_t tool : tools)
        ::kill(-tool, SIGKILL);
    // Until it has ended, the killed tool still works in the game folder,
    // where the next build would rightly find it running.
    for (const pid_t tool : tools)
        EXPECT_TRUE(tavrin::testing::waitUntilEnded(tool));
    ASSERT_NE(state, 0) << "the build never got to the wait";
    ASSERT_EQ(state, 'r') << "the tool had already ended";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(configurationFiles(), (std::set<std::string>{"UnrealTournament.ini", "utaux2.ini"}));
    EXPECT_EQ(readFile(game_.system() / "utaux2.ini"), kUsers);

    expectTheNextBuildRestoresTheUsersFile();
}
#endif

#ifndef _WIN32
// Two wizards press "Compilar" in the same game folder at once, each a
// process of its own: one builds, the other finds the folder busy and changes
// nothing, and the user's file comes back byte for byte.
TEST_F(CrashSafety, TwoBuildsAtOnceInOneGameFolder) {
    writeFile(game_.system() / "UnrealTournament.ini", kUsers);
    // The first build's tool is held until the second build has come and
    // gone: the second comes while the first holds the folder.
    tavrin::testing::TempDir gates;
    tavrin::testing::ToolGate gate(gates.path(), "UCC_STANDIN_GATE_BEFORE");
    const auto startBuild = [this] {
        const pid_t child = ::fork();
        if (child == 0) {
            build::GameTool tool(tavrin::testing::installationIn(base_).layout());
            const auto outcome = tavrin::testing::buildWith(tool, base_, kName);
            ::_exit(static_cast<int>(outcome.result));
        }
        return child;
    };
    const auto resultOf = [](pid_t child) {
        int status = 0;
        if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    };
    const pid_t first = startBuild();
    ASSERT_GT(first, 0);
    ASSERT_TRUE(gate.waitUntilReached());
    const pid_t second = startBuild();
    ASSERT_GT(second, 0);
    std::multiset<int> results;
    results.insert(resultOf(second));
    gate.open();
    results.insert(resultOf(first));

    using Result = build::BuildOutcome::Result;
    EXPECT_EQ(results, (std::multiset<int>{static_cast<int>(Result::Built),
                                           static_cast<int>(Result::Busy)}));
    EXPECT_EQ(configurationFiles(), std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_EQ(readFile(game_.system() / "UnrealTournament.ini"), kUsers);
    EXPECT_FALSE(fs::exists(game_.system() / "tavrin.journal"));
    EXPECT_TRUE(fs::exists(game_.system() / (kName + ".u")));
}
#endif

// The other moments a build can be cut off at, each as the files stand then.
struct CutOff {
    const char* label;
    const char* live;  // the live configuration: "user", "patched" or none
    const char* copy;  // "utaux.ini": "patched", "half" or none
    bool userSetAside; // "utaux2.ini" holds the user's file
};

// The row's label, as the test listing shows it.
void PrintTo(const CutOff& row, std::ostream* out) {
    *out << row.label;
}

class CrashSafetyAt : public CrashSafety, public ::testing::WithParamInterface<CutOff> {
protected:
    static void put(const fs::path& file, const char* what) {
        const std::string patched = patchedUsers();
        if (what == nullptr)
            return;
        if (std::string(what) == "user")
            writeFile(file, kUsers);
        else if (std::string(what) == "patched")
            writeFile(file, patched);
        else
            writeFile(file, patched.substr(0, patched.size() / 2));
    }
};

TEST_P(CrashSafetyAt, TheNextBuildGivesTheUsersFileBack) {
    put(game_.system() / "UnrealTournament.ini", GetParam().live);
    put(game_.system() / "utaux.ini", GetParam().copy);
    if (GetParam().userSetAside)
        writeFile(game_.system() / "utaux2.ini", kUsers);
    // The journal as the build had written it by then: the patched copy is
    // named in it once it is complete.
    build::JournalEntry journal{kName,        "UnrealTournament.ini", build::fingerprintOf(kUsers),
                                std::nullopt, std::nullopt,           {}};
    if (GetParam().copy == nullptr || std::string(GetParam().copy) != "half")
        journal.patched = build::fingerprintOf(patchedUsers());
    writeFile(game_.system() / "tavrin.journal", build::journalText(journal));

    expectTheNextBuildRestoresTheUsersFile();
}

INSTANTIATE_TEST_SUITE_P(Moments, CrashSafetyAt,
                         ::testing::Values(CutOff{"WhileWritingTheCopy", "user", "half", false},
                                           CutOff{"BeforeTheFirstRename", "user", "patched", false},
                                           CutOff{"AfterTheFirstRename", nullptr, "patched", true},
                                           CutOff{"AfterTheSecondRename", "patched", nullptr, true},
                                           CutOff{"AfterTheRestoreDeleted", nullptr, nullptr,
                                                  true}),
                         [](const auto& row) { return std::string(row.param.label); });

} // namespace
