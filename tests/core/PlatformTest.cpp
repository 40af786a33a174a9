#include "platform/Console.h"
#include "platform/Cursor.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using namespace tavrin;
using tavrin::testing::entries;
using tavrin::testing::linesOf;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;
using tavrin::testing::writeFile;

namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "System/ucc.exe", "tool");
        writeFile(dir / "System/UnrealTournament.ini", "live");
        fs::create_directories(dir / "Maps");
        fs::current_path(dir.path());
    }
    TempDir dir;
};

struct Resolution {
    const char* label;
    const char* asked;
    const char* expected; // relative to the temp folder
    // What Windows is given: its file system already ignores case, so only the
    // separators change.
    const char* onWindows;
};

// The row's label, as the test listing shows it.
void PrintTo(const Resolution& row, std::ostream* out) {
    *out << row.label;
}

class ResolveTest : public PlatformTest, public ::testing::WithParamInterface<Resolution> {};

TEST_P(ResolveTest, MatchesEveryComponentWithoutRegardToCase) {
#ifdef _WIN32
    const std::string expected = GetParam().onWindows;
    const std::string separator = "\\";
#else
    const std::string expected = GetParam().expected;
    const std::string separator = "/";
#endif
    EXPECT_EQ(platform::resolvePath(GetParam().asked), expected);
    const std::string absolute = dir.str() + "\\" + GetParam().asked;
    EXPECT_EQ(platform::resolvePath(absolute), dir.str() + separator + expected);
    if (fs::exists(dir / GetParam().expected)) {
        EXPECT_TRUE(fs::equivalent(platform::resolvePath(absolute), dir / GetParam().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveTest,
    ::testing::Values(Resolution{"ToolInLowerCase", "system\\ucc.exe", "System/ucc.exe",
                                 "system\\ucc.exe"},
                      Resolution{"ToolInUpperCaseWithSlash", "SYSTEM/UCC.EXE", "System/ucc.exe",
                                 "SYSTEM\\UCC.EXE"},
                      Resolution{"ConfigurationInLowerCase", "System\\unrealtournament.ini",
                                 "System/UnrealTournament.ini", "System\\unrealtournament.ini"},
                      Resolution{"FolderInLowerCase", "maps", "Maps", "maps"},
                      // What does not exist keeps the spelling asked for.
                      Resolution{"NewFileKeepsItsSpelling", "system\\NewFile.u", "System/NewFile.u",
                                 "system\\NewFile.u"},
                      Resolution{"NewFoldersKeepTheirSpelling", "Nuevo\\Classes\\splash.uc",
                                 "Nuevo/Classes/splash.uc", "Nuevo\\Classes\\splash.uc"}),
    [](const auto& row) { return std::string(row.param.label); });

#ifdef _WIN32
TEST(WindowsPaths, RepeatedSeparatorsMergeExceptANetworkPathsOpening) {
    EXPECT_EQ(platform::resolvePath("C:\\juego\\\\System//ucc.exe"), "C:\\juego\\System\\ucc.exe");
    EXPECT_EQ(platform::resolvePath("//servidor/juego/System"), "\\\\servidor\\juego\\System");
    EXPECT_EQ(platform::resolvePath(""), ".");
}
#endif

TEST_F(PlatformTest, ExactSpellingWinsThenTheFirstInSortedOrder) {
#ifdef _WIN32
    GTEST_SKIP() << "a folder on Windows cannot hold two spellings of one name";
#endif
    writeFile(dir / "b/Logo.pcx", "1");
    writeFile(dir / "b/LOGO.pcx", "2");
    writeFile(dir / "b/logo.PCX", "3");
    EXPECT_EQ(platform::resolvePath("b\\logo.PCX"), "b/logo.PCX");
    EXPECT_EQ(platform::resolvePath("b\\logo.pcx"), "b/LOGO.pcx");
}

TEST_F(PlatformTest, FileTestsAreFalseForFolders) {
    EXPECT_TRUE(platform::fileExists("./system/ucc.exe"));
    EXPECT_FALSE(platform::fileExists("system"));
    EXPECT_FALSE(platform::fileExists("System\\missing.u"));
    EXPECT_TRUE(platform::folderExists("SYSTEM"));
    EXPECT_FALSE(platform::deleteFile("Maps"));
    EXPECT_TRUE(fs::exists(dir / "Maps"));
}

TEST_F(PlatformTest, RenameNeverReplacesATargetUnderAnyCase) {
    writeFile(dir / "System/utaux.ini", "patched");
    EXPECT_EQ(platform::renameFile("System\\utaux.ini", "System\\unrealtournament.ini").failure(),
              platform::ErrorKind::AlreadyExists);
    EXPECT_EQ(readFile(dir / "System/utaux.ini"), "patched");
    EXPECT_EQ(readFile(dir / "System/UnrealTournament.ini"), "live");
    EXPECT_EQ(entries(dir / "System"),
              (std::set<std::string>{"UnrealTournament.ini", "ucc.exe", "utaux.ini"}));

    EXPECT_TRUE(platform::renameFile("system\\UnrealTournament.ini", "system\\utaux2.ini"));
    EXPECT_EQ(readFile(dir / "System/utaux2.ini"), "live");
    EXPECT_TRUE(platform::renameFile("System\\utaux.ini", "System\\unrealtournament.ini"));
    EXPECT_EQ(readFile(dir / "System/unrealtournament.ini"), "patched");
    EXPECT_EQ(platform::renameFile("System\\missing.ini", "System\\other.ini").failure(),
              platform::ErrorKind::NotFound);
    EXPECT_EQ(platform::renameFile("System\\utaux2.ini", "System\\utaux2.ini").failure(),
              std::nullopt);
}

TEST_F(PlatformTest, RenameMayChangeTheCaseOfTheSameFile) {
    EXPECT_TRUE(
        platform::renameFile("System\\UnrealTournament.ini", "System\\unrealtournament.ini"));
    EXPECT_EQ(readFile(dir / "System/unrealtournament.ini"), "live");
    EXPECT_EQ(entries(dir / "System"), (std::set<std::string>{"ucc.exe", "unrealtournament.ini"}));
}

TEST_F(PlatformTest, CopyReplacesAndActsOnTheExistingSpelling) {
    writeFile(dir / "logo.pcx", "new picture");
    EXPECT_TRUE(static_cast<bool>(platform::copyFile("logo.pcx", "system\\unrealtournament.ini")));
    EXPECT_EQ(readFile(dir / "System/UnrealTournament.ini"), "new picture");
    EXPECT_EQ(entries(dir / "System"), (std::set<std::string>{"UnrealTournament.ini", "ucc.exe"}));
    EXPECT_EQ(platform::copyFile("missing.pcx", "x.pcx").failure(), platform::ErrorKind::NotFound);
    EXPECT_EQ(platform::copyFile("Maps", "x.pcx").failure(), platform::ErrorKind::IsAFolder);
    EXPECT_FALSE(fs::exists(dir / "x.pcx"));
}

TEST_F(PlatformTest, FoldersAreCreatedAndRemovedOnlyWhenEmpty) {
    EXPECT_TRUE(platform::createFolder("milogo"));
    EXPECT_FALSE(platform::createFolder("MILOGO"));
    EXPECT_TRUE(platform::createFolder("milogo\\Classes"));
    writeFile(dir / "milogo/Classes/keep.txt", "mine");
    EXPECT_FALSE(platform::removeFolder("milogo\\classes"));
    EXPECT_TRUE(fs::exists(dir / "milogo/Classes/keep.txt"));
    EXPECT_TRUE(platform::deleteFile("milogo\\classes\\KEEP.TXT"));
    EXPECT_TRUE(platform::removeFolder("milogo\\classes"));
    EXPECT_TRUE(platform::removeFolder("Milogo"));
    EXPECT_FALSE(fs::exists(dir / "milogo"));
}

TEST_F(PlatformTest, AFailedMoveOfTheCursorStaysWhereItWas) {
    platform::Cursor cursor(dir.str());
    EXPECT_TRUE(cursor.enter("system"));
    EXPECT_TRUE(fs::equivalent(platform::resolvePath(cursor.folder()), dir / "System"));
    const std::string inSystem = cursor.folder();
    EXPECT_FALSE(cursor.enter(dir.str() + "\\gone\\Textures"));
    EXPECT_EQ(cursor.folder(), inSystem);
    EXPECT_TRUE(platform::fileExists(cursor.path("ucc.exe")));
}

TEST_F(PlatformTest, ExecutableDirectoryHoldsTheRunningProgram) {
    const fs::path folder = platform::executableDirectory();
#ifdef _WIN32
    EXPECT_TRUE(fs::exists(folder / "tavrin_core_tests.exe"));
#else
    EXPECT_TRUE(fs::exists(folder / "tavrin_core_tests"));
#endif
}

// The reasons are the kinds; their Spanish wording is the window's and is
// tested with it.
TEST_F(PlatformTest, InputAndOutputFilesReportFailuresWithTheirReason) {
    try {
        platform::InputFile file("missing.pcx");
        FAIL() << "opened a missing file";
    } catch (const platform::IoFailure& failure) {
        EXPECT_EQ(failure.operation(), platform::IoFailure::Operation::Open);
        EXPECT_EQ(failure.file(), "missing.pcx");
        EXPECT_EQ(failure.kind(), platform::ErrorKind::NotFound);
    }
    try {
        platform::InputFile file("Maps");
        FAIL() << "opened a folder";
    } catch (const platform::IoFailure& failure) {
        EXPECT_EQ(failure.operation(), platform::IoFailure::Operation::Open);
        EXPECT_EQ(failure.file(), "Maps");
        EXPECT_EQ(failure.kind(), platform::ErrorKind::IsAFolder);
    }
    writeFile(dir / "short.wav", "RIFF");
    platform::InputFile shortFile("SHORT.WAV");
    char header[44];
    try {
        shortFile.readExact(header, sizeof header);
        FAIL() << "read past the end";
    } catch (const platform::IoFailure& failure) {
        EXPECT_EQ(failure.operation(), platform::IoFailure::Operation::Read);
        EXPECT_EQ(failure.file(), "SHORT.WAV");
        EXPECT_EQ(failure.kind(), platform::ErrorKind::EndOfFile);
    }

    platform::OutputFile out("system\\unrealtournament.ini");
    out.write("a\r\n");
    out.write(std::string(200000, 'x'));
    out.close();
    EXPECT_EQ(readFile(dir / "System/UnrealTournament.ini"), "a\r\n" + std::string(200000, 'x'));

    EXPECT_THROW(platform::OutputFile("nowhere\\file.uc"), platform::IoFailure);
#ifdef _WIN32
    // Windows has no device that is always full; Wine shows Linux's as Z:.
    const std::string full = "Z:\\dev\\full";
    if (fs::exists("Z:\\dev\\full")) {
#else
    // Named as the device it is: a link to it would not be written through.
    const std::string full = "/dev/full";
    if (fs::exists("/dev/full")) {
#endif
        platform::OutputFile onFullDisk(full);
        onFullDisk.write("row\r\n");
        try {
            onFullDisk.close();
            FAIL() << "wrote to a full disk";
        } catch (const platform::IoFailure& failure) {
            EXPECT_EQ(failure.operation(), platform::IoFailure::Operation::Write);
            EXPECT_EQ(failure.file(), full);
            EXPECT_EQ(failure.kind(), platform::ErrorKind::DiskFull);
        }
    }
}

// The programs below are shell scripts, and command scripts on Windows, which
// runs them as programs too.
TEST_F(PlatformTest, AProcessRunsInItsFolderWithNoInputAndItsEndIsSeen) {
#ifdef _WIN32
    writeFile(dir / "System/tool.cmd", "@echo off\r\nset /p answer=\r\ncd > where.txt\r\n"
                                       "echo [%answer%]>> where.txt\r\n");
    const std::string tool = "\\system\\tool.cmd";
#else
    writeFile(dir / "System/tool.sh",
              "#!/bin/sh\nread answer\npwd > where.txt\necho \"[$answer]\" >> where.txt\n");
    fs::permissions(dir / "System/tool.sh", fs::perms::owner_all);
    const std::string tool = "\\system\\tool.sh";
#endif
    platform::Process process;
    ASSERT_TRUE(process.start(dir.str() + tool, {}, dir.str() + "\\system"));
    EXPECT_TRUE(process.waitForEnd(std::chrono::seconds(30)));
    EXPECT_TRUE(process.hasEnded());
#ifdef _WIN32
    const std::vector<std::string> lines = linesOf(readFile(dir / "System/where.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(fs::equivalent(lines[0], dir / "System")) << lines[0];
    EXPECT_EQ(lines[1], "[]");
#else
    EXPECT_EQ(readFile(dir / "System/where.txt"),
              fs::canonical(dir / "System").string() + "\n[]\n");
#endif
}

TEST_F(PlatformTest, AWaitTimesOutWhileTheProcessRuns) {
#ifdef _WIN32
    writeFile(dir / "wait.cmd", "@echo off\r\n:wait\r\nif not exist go goto wait\r\n");
    const std::string waiter = "/wait.cmd";
#else
    writeFile(dir / "wait.sh", "#!/bin/sh\nwhile [ ! -f go ]; do sleep 0.01; done\n");
    fs::permissions(dir / "wait.sh", fs::perms::owner_all);
    const std::string waiter = "/wait.sh";
#endif
    platform::Process process;
    ASSERT_TRUE(process.start(dir.str() + waiter, {}, dir.str()));
    EXPECT_FALSE(process.waitForEnd(std::chrono::milliseconds(50)));
    EXPECT_FALSE(process.hasEnded());
    writeFile(dir / "go", "");
    EXPECT_TRUE(process.waitForEnd(std::chrono::seconds(30)));
    EXPECT_TRUE(process.hasEnded());
}

// Puts PATH back as it was, whatever the test did to it.
class PathGuard : public tavrin::testing::VariableGuard {
public:
    PathGuard() : VariableGuard("PATH") {}
};

TEST_F(PlatformTest, AProgramIsFoundInTheFirstFolderOfPathThatHoldsIt) {
    PathGuard guard;
#ifdef _WIN32
    const char separator = ';';
    const std::string program = "tool.exe";
#else
    const char separator = ':';
    const std::string program = "tool";
#endif
    // A folder of that name and, where programs are marked, a file that may
    // not be run do not count.
    fs::create_directories(dir / "first" / program);
    writeFile(dir / "second" / program, "");
    writeFile(dir / "third" / program, "");
    writeFile(dir / "fourth" / program, "");
#ifndef _WIN32
    fs::permissions(dir / "third" / program, fs::perms::owner_all);
    fs::permissions(dir / "fourth" / program, fs::perms::owner_all);
#endif
    const std::string path = (dir / "first").string() + separator + (dir / "second").string() +
                             separator + (dir / "third").string() + separator +
                             (dir / "fourth").string();
    tavrin::testing::setVariable("PATH", path.c_str());
#ifdef _WIN32
    const fs::path expected = dir / "second" / program;
#else
    const fs::path expected = dir / "third" / program;
#endif
    EXPECT_EQ(fs::path(platform::findProgramOnPath("tool")), expected);
    EXPECT_EQ(platform::findProgramOnPath("missing"), "");
}

TEST_F(PlatformTest, AProgramThatCannotStartCountsAsEnded) {
    platform::Process never;
    EXPECT_TRUE(never.hasEnded());
    platform::Process missing;
    EXPECT_FALSE(missing.start("system\\missing.exe", {}, dir.str()));
    EXPECT_TRUE(missing.hasEnded());
    EXPECT_TRUE(missing.waitForEnd(std::chrono::milliseconds(0)));
}

} // namespace

#ifndef _WIN32
// Whoever started us decides about a signal it made us ignore (nohup ignores
// SIGHUP so that a closed session does not end the job): it stays ignored,
// while the others are taken as a stop. Each case runs in a child process,
// whose signals the test does not share; the child's exit status is the
// signal it noted.
struct IgnoredCase {
    const char* title;
    int ignored; // 0: none
    std::vector<int> raised;
    int noted;
};

void PrintTo(const IgnoredCase& row, std::ostream* out) {
    *out << row.title;
}

class StopRequests : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(StopRequests, ASignalIgnoredAtTheStartStaysIgnored) {
    const IgnoredCase& row = GetParam();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (row.ignored != 0)
            ::signal(row.ignored, SIG_IGN);
        tavrin::platform::watchStopRequests();
        for (const int signal : row.raised)
            ::raise(signal);
        ::_exit(tavrin::platform::stopRequested() ? tavrin::platform::stopSignal() : 100);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), row.noted);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, StopRequests,
    ::testing::Values(IgnoredCase{"HangUpTakenAsAStop", 0, {SIGHUP}, SIGHUP},
                      IgnoredCase{"HangUpUnderNohupStaysIgnored", SIGHUP, {SIGHUP}, 100},
                      IgnoredCase{"CtrlCAfterAnIgnoredHangUp", SIGHUP, {SIGHUP, SIGINT}, SIGINT},
                      IgnoredCase{
                          "IgnoredCtrlCOfABackgroundJob", SIGINT, {SIGINT, SIGTERM}, SIGTERM},
                      IgnoredCase{"TheFirstRequestCounts", 0, {SIGTERM, SIGINT}, SIGTERM}),
    [](const auto& row) { return std::string(row.param.title); });
#endif
