// The wizard killed while the game tool compiles, on Windows. There is no fork
// there, so the build runs in a second copy of this test program, started
// with the test's name and told where the game is; one job object holds that
// copy and the tool it starts, so one kill takes both, as a killed wizard
// would leave things.

#ifdef _WIN32

#include "build/BuildRun.h"
#include "build/ConfigPatch.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "tests/support/Environment.h"
#include "tests/support/FakeTool.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
namespace build = tavrin::build;
namespace package = tavrin::package;
using tavrin::testing::GameFolder;
using tavrin::testing::readFile;
using tavrin::testing::ToolPlacement;
using tavrin::testing::writeFile;

const std::string kName = "milogo";
const std::string kUsers = "; mi servidor\r\n"
                           "[Editor.EditorEngine]\r\n"
                           "EditPackages=Core\r\n"
                           "EditPackages=UTBrowser\r\n"
                           "Nota=una\nlinea\r\n"
                           "Final=sin fin de linea";

// What the second copy is told: the game's root, and the file where it says
// whether the tool was still running when the wait began.
constexpr const char* kBaseVariable = "TAVRIN_KILLED_BUILD_BASE";
constexpr const char* kReportVariable = "TAVRIN_KILLED_BUILD_REPORT";

// The second copy: builds until it is killed.
[[noreturn]] void buildUntilKilled(const std::string& base, const std::string& report) {
    build::GameTool tool(tavrin::testing::installationIn(base).layout());
    bool told = false;
    const auto tell = [&] {
        if (told)
            return;
        told = true;
        std::ofstream(report, std::ios::binary) << (tool.hasEnded() ? 'e' : 'r');
    };
    tavrin::testing::buildWith(tool, base, kName, {}, tell);
    tell();
    for (;;)
        ::Sleep(INFINITE);
}

// Starts this program again, running only this test, inside `job`.
HANDLE startSecondCopy(HANDLE job) {
    std::wstring program(MAX_PATH, L'\0');
    program.resize(::GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::wstring commandLine = L"\"" + program + L"\" " + fs::path(filter).wstring();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_SUSPENDED, nullptr, nullptr, &startup, &started))
        return nullptr;
    ::AssignProcessToJobObject(job, started.hProcess);
    ::ResumeThread(started.hThread);
    ::CloseHandle(started.hThread);
    return started.hProcess;
}

TEST(KilledBuild, TheNextBuildGivesTheUsersFileBack) {
    if (const char* base = std::getenv(kBaseVariable))
        buildUntilKilled(base, std::getenv(kReportVariable));

    GameFolder game{{.tool = ToolPlacement::Link}};
    writeFile(game.system() / "UnrealTournament.ini", kUsers);
    const std::string base = tavrin::testing::prepareLogoPackage(game.rootString(), kName);
    const fs::path report = fs::path(base) / "report.txt";

    tavrin::testing::setVariable(kBaseVariable, base.c_str());
    tavrin::testing::setVariable(kReportVariable, report.string().c_str());
    tavrin::testing::setVariable("UCC_STANDIN_DELAY_BEFORE_MS", "60000");
    const HANDLE job = ::CreateJobObjectW(nullptr, nullptr);
    const HANDLE copy = startSecondCopy(job);
    tavrin::testing::clearVariable(kBaseVariable);
    tavrin::testing::clearVariable(kReportVariable);
    tavrin::testing::clearVariable("UCC_STANDIN_DELAY_BEFORE_MS");
    ASSERT_NE(copy, nullptr);

    // The limit only stops a broken build; a working one reports at once.
    std::string state;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (state.empty() && std::chrono::steady_clock::now() < limit &&
           ::WaitForSingleObject(copy, 10) == WAIT_TIMEOUT)
        state = readFile(report);
    ::TerminateJobObject(job, 1);
    const bool ended = ::WaitForSingleObject(copy, 60000) == WAIT_OBJECT_0;
    ::CloseHandle(copy);
    ::CloseHandle(job);
    ASSERT_TRUE(ended);
    ASSERT_EQ(state, "r") << "the build never got to the wait, or the tool had already ended";
    fs::remove(report);

    EXPECT_EQ(tavrin::testing::configurationFiles(game.system()),
              (std::set<std::string>{"UnrealTournament.ini", "utaux2.ini"}));
    EXPECT_EQ(readFile(game.system() / "utaux2.ini"), kUsers);

    EXPECT_TRUE(tavrin::testing::buildOnce(base, kName));
    EXPECT_EQ(tavrin::testing::configurationFiles(game.system()),
              std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_EQ(readFile(game.system() / "UnrealTournament.ini"), kUsers);
    EXPECT_TRUE(fs::exists(game.system() / (kName + ".u")));
}

} // namespace

#endif
