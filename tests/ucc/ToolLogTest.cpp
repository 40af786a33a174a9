// The stand-in's log, UCC.log, written anew on each run the way the game's
// tool writes it, and read back by the wizard's core.

#include "build/ToolLog.h"

#include "WizardPackage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// The configuration lists milogo, but no sources exist until a test writes them; one test relies
// on their absence.
class UccLog : public ::testing::Test {
protected:
    void SetUp() override { game.writeConfiguration(editorConfiguration({"milogo"})); }

    // Runs "make" and answers the error lines its log holds for the run.
    Lines makeAndReadErrors() {
        // The mark has to come before the run, as it separates this run's lines from older ones.
        // The exit code must be 1, so a test of a successful build cannot use this helper.
        const build::ToolLogMark mark = build::markToolLog(game.system().string());
        const ToolResult result = runTool(game, {"make", "all"});
        EXPECT_EQ(result.exitCode, 1) << result.output;
        return build::toolErrorLines(game.system().string(), mark);
    }

    GameFolder game;
};

TEST_F(UccLog, HoldsTheCompileErrorOfEachRun) {
    PackageSources sources("milogo");
    sources.line("splash.uc", 1) = "class Splashy expands Mutator config;";
    writePackage(game, sources);
    const std::string printed = "..\\milogo\\Classes\\splash.uc(1) : Error, Class name 'Splashy' "
                                "does not match the file name 'splash.uc'";

    const Lines first = makeAndReadErrors();

    EXPECT_EQ(first, Lines{"Error: " + printed});
#ifdef _WIN32
    // The printed text has the platform's line ends, while the log has CR LF on every platform.
    const std::string lineEnd = "\r\n";
#else
    const std::string lineEnd = "\n";
#endif
    // Searching with the line end attached proves that nothing follows the message on its line.
    EXPECT_NE(readFile(toolOutputFile(game)).find(printed + lineEnd), std::string::npos)
        << "the printed line differs from the logged one";

    // A retry that fails again: the log is written anew and holds its one error.
    sources.line("splash.uc", 1) = "class Splash expands Mutator config;";
    sources.line("splash.uc", 13) = "  }}";
    for (const auto& [file, lines] : sources.files)
        writeFile(game.root() / "milogo" / "Classes" / file, joinLines(lines, "\r\n"));

    EXPECT_EQ(makeAndReadErrors(),
              Lines{"Error: ..\\milogo\\Classes\\splash.uc(13) : Error, Unexpected '}' with no "
                    "matching '{'"});
}

TEST_F(UccLog, IsWrittenAsTheWindowsToolWritesIt) {
    PackageSources sources("milogo");
    sources.line("splash.uc", 1) = "";
    writePackage(game, sources);

    makeAndReadErrors();

    const std::string log = readFile(game.system() / "UCC.log");
    const Lines lines = linesOf(log);
    // The checks below count back from the end as far as `size() - 3`. Four lines are the least
    // that fits: opened, error, aborted, closed.
    ASSERT_GE(lines.size(), 4U) << log;
    EXPECT_TRUE(lines.front().starts_with("Log: Log file open, ")) << lines.front();
    EXPECT_TRUE(lines.back().starts_with("Log: Log file closed, ")) << lines.back();
    EXPECT_EQ(lines[lines.size() - 3],
              "Error: ..\\milogo\\Classes\\splash.uc(2) : Error, Script must begin with a class "
              "declaration");
    EXPECT_EQ(lines[lines.size() - 2], "Log: Compile aborted due to errors.");
    // Every line ends in CR LF, and nothing else is in the file.
    std::size_t crLf = 0;
    for (std::size_t at = log.find("\r\n"); at != std::string::npos; at = log.find("\r\n", at + 2))
        ++crLf;
    // As many CR LF pairs as lines means the last line is ended too; the equal count of LF then
    // rules out one without a CR before it.
    EXPECT_EQ(crLf, lines.size());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(lines.size()));
}

// No package is written, so the source folder has nothing to match. Both lines of the critical
// error must come back, although neither starts with "Error:".
TEST_F(UccLog, KeepsMissingSourcesAsACriticalError) {
    EXPECT_EQ(makeAndReadErrors(),
              (Lines{"Critical: appError called:",
                     "Critical: Can't find files matching ..\\milogo\\Classes\\*.uc"}));
}

TEST_F(UccLog, HoldsNoErrorsAfterASuccess) {
    writePackage(game, PackageSources("milogo"));
    // Does the helper's steps by hand, because this run has to exit with 0.
    const build::ToolLogMark mark = build::markToolLog(game.system().string());

    EXPECT_EQ(runTool(game, {"make"}).exitCode, 0);

    EXPECT_TRUE(build::toolErrorLines(game.system().string(), mark).empty());
    // Shows that the log was really written: an empty list of errors alone would not tell a clean
    // run from a missing log.
    EXPECT_NE(readFile(game.system() / "UCC.log").find("Log: Success - 0 error(s), 0 warnings\r\n"),
              std::string::npos);
}

} // namespace
} // namespace tavrin::testing
