// A game server or client running from the game folder keeps the
// configuration in memory and writes it back when it exits: the build finds
// it, says which program it is, touches nothing, and goes ahead once it has
// ended. The finder itself is checked against a made-up process table.

#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "build/RunningGame.h"
#include "build/ServerLines.h"
#include "platform/Process.h"
#include "platform/RunningPrograms.h"
#include "tests/support/Files.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WholeBuild.h"
#include "wording/BuildText.h"
#include "wording/RunningGameText.h"
#include "wording/ServerLinesText.h"

#ifndef _WIN32
#include "platform/posix/ProcessTable.h"
#include "tests/support/Wait.h"

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;
using namespace tavrin;
namespace support = tavrin::testing;
using Result = build::BuildOutcome::Result;

// The server's name: the guard knows the game's programs by their names and
// folders.
#ifdef _WIN32
const char* const kServerName = "UnrealTournament.exe";
#else
const char* const kServerName = "ut-bin";
#endif

// The server stand-in, copied into the game's System folder under the
// server's name and started there, as a server is; it ends when told.
class RunningServer {
public:
    explicit RunningServer(const support::GameFolder& game)
        : program_(game.system() / kServerName), stopFile_(game.beside("stop-the-server")) {
        fs::copy_file(SERVER_STANDIN, program_);
        EXPECT_TRUE(
            process_.start(program_.string(), {stopFile_.string()}, game.system().string()));
    }
    ~RunningServer() {
        end();
        process_.terminate();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;

    const fs::path& program() const { return program_; }
    // Its id, as the system lists it among the processes in `folder`.
    long long idIn(const std::string& folder) const {
        for (const platform::ProcessInFolder& process : platform::processesInFolder(folder)) {
            if (fs::path(process.program).filename() == program_.filename())
                return process.id;
        }
        return 0;
    }
    void end() {
        support::writeFile(stopFile_, "");
        EXPECT_TRUE(process_.waitForEnd(60s));
    }

private:
    fs::path program_;
    fs::path stopFile_;
    platform::Process process_;
};

TEST(RunningGame, NothingRunsFromAFreshGameFolder) {
    const support::GameFolder game({support::ToolPlacement::Link});
    EXPECT_FALSE(build::findRunningGame(support::installationIn(game.rootString())).running());
}

TEST(RunningGame, AServerFromTheFolderBlocksTheBuildUntilItHasEnded) {
    const support::GameFolder game(
        {support::ToolPlacement::Link, support::stockConfiguration(), false});
    const std::string base = game.rootString();
    support::prepareLogoPackage(base, "milogo");
    RunningServer server(game);
    const long long id = server.idIn(base);
    ASSERT_NE(id, 0);

    build::GameTool tool(support::installationIn(base).layout());
    const build::BuildOutcome blocked = support::buildWith(tool, base, "milogo");

    EXPECT_EQ(blocked.result, Result::GameRunning);
    ASSERT_EQ(blocked.runningGame.programs.size(), 1U);
    EXPECT_EQ(blocked.runningGame.programs[0].processId, id);
    EXPECT_EQ(fs::path(blocked.runningGame.programs[0].program).filename(),
              server.program().filename());
    // Nothing touched: the configuration as it was, no journal, no copy, the
    // package's folder still there for the next try, and the tool not run.
    EXPECT_EQ(support::readFile(game.system() / "UnrealTournament.ini"),
              support::stockConfiguration());
    EXPECT_EQ(support::configurationFiles(game.system()),
              std::set<std::string>{"UnrealTournament.ini"});
    EXPECT_FALSE(fs::exists(game.system() / "tavrin.journal"));
    EXPECT_FALSE(fs::exists(game.system() / "milogo.u"));
    EXPECT_TRUE(fs::exists(game.root() / "milogo" / "Textures" / "logo.pcx"));
    EXPECT_FALSE(blocked.toolStarted);

    const BuildReport report = buildReport(blocked, "milogo");
    ASSERT_EQ(report.messages.size(), 1U);
    EXPECT_EQ(report.messages[0],
              "El juego se está ejecutando desde la carpeta " + platform::absolutePath(base) +
                  ":\n" + blocked.runningGame.programs[0].program + " (proceso " +
                  std::to_string(id) +
                  ")\nEl juego guarda la configuración en memoria y la vuelve a escribir al "
                  "salir: lo que se cambiara ahora se perdería. No se ha tocado nada. Cierra el "
                  "servidor o el juego (tavrin no lo cierra) y vuelve a intentarlo.");

    server.end();
    const build::BuildOutcome built = support::buildWith(tool, base, "milogo");
    EXPECT_EQ(built.result, Result::Built);
    EXPECT_TRUE(fs::exists(game.system() / "milogo.u"));
    EXPECT_EQ(support::readFile(game.system() / "UnrealTournament.ini"),
              support::stockConfiguration());
}

// The server's own configuration is what a running server writes back: the
// lines wait for it to end, as the build does.
TEST(RunningGame, AServerFromTheFolderBlocksAddingTheLinesUntilItHasEnded) {
    const support::GameFolder game(
        {support::ToolPlacement::Link, support::stockConfiguration(), false});
    const std::string base = game.rootString();
    const fs::path server = game.system() / "Server.ini";
    const std::string before = "[Engine.GameEngine]\r\nServerPackages=Botpack\r\n";
    support::writeFile(server, before);
    RunningServer running(game);
    const long long id = running.idIn(base);
    ASSERT_NE(id, 0);

    const build::ServerLinesRequest request{
        support::installationIn(base), server.string(), "milogo", {}};
    const build::ServerLinesOutcome blocked = build::addServerLines(request);
    EXPECT_EQ(blocked.result, build::ServerLinesOutcome::Result::GameRunning);
    ASSERT_EQ(blocked.runningGame.programs.size(), 1U);
    EXPECT_EQ(blocked.runningGame.programs[0].processId, id);
    EXPECT_EQ(serverLinesText(blocked, "milogo"), runningGameText(blocked.runningGame));
    EXPECT_EQ(support::readFile(server), before);
    EXPECT_EQ(support::configurationFiles(game.system()),
              (std::set<std::string>{"Server.ini", "UnrealTournament.ini"}));
    EXPECT_FALSE(fs::exists(game.system() / "tavrin.journal"));

    running.end();
    const build::ServerLinesOutcome added = build::addServerLines(request);
    EXPECT_EQ(added.result, build::ServerLinesOutcome::Result::Added);
    EXPECT_EQ(support::readFile(server), before + "ServerPackages=milogo\r\n"
                                                  "ServerActors=milogo.SplashNotify\r\n");
}

TEST(RunningGame, ThisProgramAndItsStartersAreNotTheGame) {
    // The wizard lives in the game's root folder, and the command line may be
    // started from a shell standing in the game's System folder.
    const support::GameFolder game({support::ToolPlacement::Link});
    const fs::path before = fs::current_path();
    fs::current_path(game.system());
    [[maybe_unused]] const std::vector<platform::ProcessInFolder> here =
        platform::processesInFolder(game.system().string());
    const build::RunningGame running =
        build::findRunningGame(support::installationIn(game.rootString()));
    fs::current_path(before);

    EXPECT_FALSE(running.running());
#ifndef _WIN32
    // Windows tells no working directory, and a test started from outside
    // Windows (under Wine) has no parent there.
    EXPECT_TRUE(std::ranges::any_of(here, [](const platform::ProcessInFolder& process) {
        return process.id == platform::ownProcessId() && process.workingDirectoryUnder;
    }));
    EXPECT_FALSE(platform::ownAncestors().empty());
#endif
}

#ifndef _WIN32

// Who counts as the game, with real processes: copies of small system
// programs under the game's programs' names and elsewhere, started in a game
// folder whose System64 is a link to a folder kept elsewhere, and looked for
// through the game folder's own path and through a link to it. Wine is a copy
// of `tail -f /dev/null` named wine64, whose command line names the Windows
// program as Wine's does; its prefix's drives are links, as Wine makes them.
struct Started {
    const char* title;
    std::string copyOf;                 // the system program started, copied to `placedAt` first
    std::string placedAt;               // relative to the test's folder; empty: started where it is
    std::vector<std::string> arguments; // "{Z}": the game folder as Wine's Z: drive spells it
    std::string workingIn;              // relative to the test's folder
    bool counts;
};

void PrintTo(const Started& row, std::ostream* out) {
    *out << row.title;
}

// A process started for a test, ended and waited for when the test ends.
class Child {
public:
    Child(const fs::path& program, const std::vector<std::string>& arguments,
          const fs::path& folder, const fs::path& winePrefix) {
        std::vector<std::string> words{program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        id_ = ::fork();
        if (id_ == 0) {
            const int nothing = ::open("/dev/null", O_RDWR);
            ::dup2(nothing, STDIN_FILENO);
            ::dup2(nothing, STDOUT_FILENO);
            ::dup2(nothing, STDERR_FILENO);
            ::setenv("WINEPREFIX", winePrefix.c_str(), 1);
            if (::chdir(folder.c_str()) == 0)
                ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // Started once the system names its program as the copy.
        const std::string expected = fs::canonical(program).string();
        const std::string exe = "/proc/" + std::to_string(id_) + "/exe";
        started_ = id_ > 0 && support::waitUntil([&] {
                       std::error_code error;
                       return fs::read_symlink(exe, error).string() == expected;
                   });
    }
    ~Child() {
        if (id_ > 0) {
            ::kill(id_, SIGKILL);
            ::waitpid(id_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t id() const { return id_; }
    bool started() const { return started_; }

private:
    pid_t id_ = -1;
    bool started_ = false;
};

class WhoIsTheGame : public ::testing::TestWithParam<Started> {
protected:
    WhoIsTheGame() {
        fs::create_directories(game_ / "System");
        fs::create_directories(game_ / "Backup");
        fs::create_directories(temp_ / "elsewhere64");
        fs::create_directories(temp_ / "usr-bin");
        fs::create_directories(temp_ / "other");
        fs::create_directory_symlink(temp_ / "elsewhere64", game_ / "System64");
        fs::create_directory_symlink(game_, temp_ / "UT-link");
        fs::create_directories(prefix_ / "dosdevices");
        fs::create_directory_symlink("/", prefix_ / "dosdevices" / "z:");
        fs::create_directory_symlink(game_, prefix_ / "dosdevices" / "d:");
        support::writeFile(game_ / "System" / "ucc.log", "Log: Log file open\n");
    }

    // A path as Wine's Z: drive, the whole system, spells it.
    static std::string onDriveZ(const fs::path& path) {
        std::string spelled = "Z:" + path.string();
        std::ranges::replace(spelled, '/', '\\');
        return spelled;
    }

    support::TempDir temp_;
    fs::path game_ = temp_ / "UT";
    fs::path prefix_ = temp_ / "prefix";
};

TEST_P(WhoIsTheGame, OnlyTheGamesProgramsCount) {
    const Started& row = GetParam();
    fs::path program = row.copyOf;
    if (!row.placedAt.empty()) {
        program = temp_ / row.placedAt;
        fs::copy_file(row.copyOf, program);
    }
    std::vector<std::string> arguments;
    for (std::string word : row.arguments) {
        if (const std::size_t at = word.find("{Z}"); at != std::string::npos)
            word.replace(at, 3, onDriveZ(game_));
        if (const std::size_t at = word.find("{other}"); at != std::string::npos)
            word.replace(at, 7, onDriveZ(temp_ / "other"));
        arguments.push_back(word);
    }
    const Child child(program, arguments, temp_ / row.workingIn, prefix_);
    ASSERT_TRUE(child.started()) << program;

    for (const fs::path& base : {game_, temp_ / "UT-link"}) {
        SCOPED_TRACE(base.string());
        const build::RunningGame running = build::findRunningGame(support::installationIn(base));
        const bool listed = std::ranges::any_of(
            running.programs, [&](const auto& found) { return found.processId == child.id(); });
        EXPECT_EQ(listed, row.counts);
        // Nothing else of this test's counts: its own process stands in the
        // test's folder too.
        EXPECT_EQ(running.programs.size(), row.counts ? 1U : 0U);
    }
}

const std::string kSleep = "/bin/sleep";
const std::string kTail = "/usr/bin/tail";

INSTANTIATE_TEST_SUITE_P(
    Processes, WhoIsTheGame,
    ::testing::Values(
        Started{"ServerInALinkedSystem64", kSleep, "UT/System64/ucc-bin-amd64", {"600"}, "", true},
        Started{"ServerInSystem", kSleep, "UT/System/ut-bin", {"600"}, "UT/System", true},
        Started{"ServerStartedThroughTheLinkedFolder",
                kSleep,
                "UT-link/System64/ut-bin-amd64",
                {"600"},
                "UT-link/System64",
                true},
        Started{"ASleepWorkingInSystem", kSleep, "", {"600"}, "UT/System", false},
        Started{"TailOfTheLog", kTail, "", {"-f", "ucc.log"}, "UT/System", false},
        Started{"AnotherTavrinInTheRootFolder", kSleep, "UT/tavrin", {"600"}, "UT", false},
        Started{"AProgramOfTheUsersInSystem",
                kSleep,
                "UT/System/mis-cosas",
                {"600"},
                "UT/System",
                false},
        Started{"AServersNameOutsideTheProgramFolders",
                kSleep,
                "UT/Backup/ut-bin",
                {"600"},
                "UT/Backup",
                false},
        Started{"WineRunningTheServer",
                kTail,
                "usr-bin/wine64",
                {"-f", "/dev/null", "{Z}\\System\\UnrealTournament.exe"},
                "",
                true},
        Started{"WineRunningTheToolFromAnotherDrive",
                kTail,
                "usr-bin/wine64-preloader",
                {"-f", "/dev/null", "D:\\SYSTEM\\UCC.EXE", "make"},
                "",
                true},
        Started{"WineStartedInSystem",
                kTail,
                "usr-bin/wine",
                {"-f", "/dev/null", "ucc.exe"},
                "UT/System",
                true},
        Started{"WineRunningAGameElsewhere",
                kTail,
                "usr-bin/wine64",
                {"-f", "/dev/null", "{other}\\UnrealTournament.exe"},
                "UT/System",
                false},
        Started{"AViewerNamingTheGame",
                kTail,
                "usr-bin/less",
                {"-f", "/dev/null", "{Z}\\System\\UnrealTournament.exe"},
                "UT/System",
                false}),
    [](const auto& row) { return std::string(row.param.title); });

// A process table as Linux shows it: a folder per process, with links to its
// program and its working directory.
class MadeUpTable : public ::testing::Test {
protected:
    MadeUpTable() {
        fs::create_directories(game_ / "System");
        fs::create_directories(elsewhere_);
        support::writeFile(game_ / "System" / "ucc-bin", "");
        support::writeFile(elsewhere_ / "wine64-preloader", "");
    }

    void process(const std::string& id, const fs::path& program, const fs::path& folder) {
        const fs::path entry = proc_ / id;
        fs::create_directories(entry);
        if (!program.empty())
            fs::create_symlink(program, entry / "exe");
        if (!folder.empty())
            fs::create_directory_symlink(folder, entry / "cwd");
    }

    std::vector<platform::ProcessInFolder> found() const {
        return platform::posix::processesInFolderUnder(proc_.string(), game_.string());
    }

    support::TempDir temp_;
    fs::path proc_ = temp_ / "proc";
    fs::path game_ = temp_ / "UnrealTournament";
    fs::path elsewhere_ = temp_ / "usr-bin";
};

TEST_F(MadeUpTable, FindsWhatRunsFromTheFolderByProgramOrWorkingDirectory) {
    struct Row {
        const char* id;
        fs::path program;
        fs::path folder;
        bool listed;
        bool programUnder;
        bool folderUnder;
    };
    const fs::path gameTool = game_ / "System" / "ucc-bin";
    const fs::path wine = elsewhere_ / "wine64-preloader";
    const std::vector<Row> rows = {
        {"101", gameTool, elsewhere_, true, true, false},   // its program under it
        {"102", wine, game_ / "System", true, false, true}, // working there (Wine)
        {"103", wine, elsewhere_, false, false, false},     // neither
        {"104", {}, {}, false, false, false},               // ended meanwhile
        {"105", temp_ / "UnrealTournament2", elsewhere_, false, false, false}, // a name alike
    };
    for (const Row& row : rows)
        process(row.id, row.program, row.folder);
    fs::create_directories(proc_ / "self-not-a-number");

    const std::vector<platform::ProcessInFolder> processes = found();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const auto match =
            std::ranges::find(processes, std::stoll(row.id), &platform::ProcessInFolder::id);
        ASSERT_EQ(match != processes.end(), row.listed);
        if (!row.listed)
            continue;
        EXPECT_EQ(match->programUnder, row.programUnder);
        EXPECT_EQ(match->workingDirectoryUnder, row.folderUnder);
        EXPECT_EQ(match->program, row.program.string());
    }
    EXPECT_EQ(processes.size(), 2U);
}

TEST_F(MadeUpTable, AProgramReplacedWhileItRunsStillRunsFromTheFolder) {
    process("201", fs::path(game_ / "System" / "ucc-bin-amd64 (deleted)"), elsewhere_);

    const std::vector<platform::ProcessInFolder> processes = found();
    ASSERT_EQ(processes.size(), 1U);
    EXPECT_EQ(processes[0].program, (game_ / "System" / "ucc-bin-amd64").string());
    EXPECT_TRUE(processes[0].programUnder);
}

TEST_F(MadeUpTable, EveryProcessIsListedWithItsCommandLine) {
    process("401", game_ / "System" / "ucc-bin", game_ / "System");
    support::writeFile(proc_ / "401" / "cmdline", "./ucc-bin\0make\0-nohomedir\0"s);
    process("402", {}, {}); // another user's: neither link may be read
    support::writeFile(proc_ / "402" / "cmdline", "/srv/ut/System/ut-bin\0"s);

    std::vector<platform::RunningProgram> listed =
        platform::posix::runningProgramsUnder(proc_.string());
    std::ranges::sort(listed, {}, &platform::RunningProgram::id);
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed[0].program, (game_ / "System" / "ucc-bin").string());
    EXPECT_EQ(listed[0].workingDirectory, (game_ / "System").string());
    EXPECT_EQ(listed[0].commandLine, (std::vector<std::string>{"./ucc-bin", "make", "-nohomedir"}));
    EXPECT_EQ(listed[1].program, "");
    EXPECT_EQ(listed[1].commandLine, std::vector<std::string>{"/srv/ut/System/ut-bin"});
}

// The file a Windows program's path stands for under the Wine that runs it:
// through its prefix's drives, the prefix from its environment.
TEST_F(MadeUpTable, AWindowsPathIsReadThroughTheWineThatRunsIt) {
    struct Row {
        std::optional<std::string> environment; // NUL-separated; none: not readable
        const char* named;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {"HOME=/home/ana\0WINEPREFIX=/p\0"s, "C:\\UT\\System\\ucc.exe",
         "/p/dosdevices/c:/UT/System/ucc.exe"},
        {"LANG=es_ES.UTF-8\0HOME=/home/ana\0"s, "z:/srv/UT/System/UnrealTournament.exe",
         "/home/ana/.wine/dosdevices/z:/srv/UT/System/UnrealTournament.exe"},
        // Another user's: Wine's own default for Z:, the whole system.
        {std::nullopt, "Z:\\srv\\UT\\System\\ucc.exe", "/srv/UT/System/ucc.exe"},
        {std::nullopt, "D:\\System\\ucc.exe", ""},
        {std::nullopt, "/srv/UT/System/ucc.exe", "/srv/UT/System/ucc.exe"},
        {std::nullopt, "..\\System\\ucc.exe", "/srv/UT/Help/../System/ucc.exe"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.named);
        fs::remove_all(proc_ / "500");
        fs::create_directories(proc_ / "500");
        if (row.environment)
            support::writeFile(proc_ / "500" / "environ", *row.environment);
        platform::RunningProgram wine;
        wine.id = 500;
        wine.workingDirectory = "/srv/UT/Help";
        EXPECT_EQ(platform::posix::wineProgramFileUnder(proc_.string(), wine, row.named),
                  row.expected);
    }
}

TEST_F(MadeUpTable, AParentIsReadPastANameWithBracketsAndBlanks) {
    fs::create_directories(proc_ / "300");
    support::writeFile(proc_ / "300" / "stat", "300 (ucc (bin) x) S 42 300 300 0 -1\n");
    EXPECT_EQ(platform::posix::parentProcessId(proc_.string(), 300), 42);
    EXPECT_EQ(platform::posix::parentProcessId(proc_.string(), 301), std::nullopt);
}

#endif

} // namespace
