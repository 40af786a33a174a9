// The stand-in started under the name of the game's Linux builds: it must be
// started in its own folder, and keeps to the game folder only when told
// "-nohomedir"; otherwise the user's ~/.utpg/System holds its configuration
// and NAME.u, as the real builds' do.

#ifndef _WIN32

#include "WizardPackage.h"
#include "build/ToolLog.h"
#include "platform/Process.h"
#include "tests/support/Environment.h"
#include "tests/support/TempDir.h"

#include <chrono>
#include <gtest/gtest.h>

namespace tavrin::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Gives each test a new game folder with the tool and the milogo sources in it, and an empty home
// folder. The tests differ in where they put a configuration and in the arguments, then look at
// which folder was written to.
class NativeStandIn : public ::testing::Test {
protected:
    NativeStandIn() : guard_("HOME") {
        // Points the started tool at the temporary home, so a run without "-nohomedir" cannot
        // touch the real one. `guard_` is already constructed when this changes HOME.
        setVariable("HOME", home_.str().c_str());
        // The tool's folder has to exist before the tool is placed in it.
        fs::create_directories(game_.root() / "System64");
        placeTool(tool());
        writePackage(game_, PackageSources("milogo"));
    }

    fs::path tool() const { return game_.root() / "System64" / "ucc-bin-amd64"; }
    fs::path folder() const { return game_.root() / "System64"; }
    // Not created in advance: several tests check that the home folder is still completely empty
    // after a run.
    fs::path homeSystem() const { return home_ / ".utpg/System"; }

    // Runs it to its end in `where`; its exit code.
    std::optional<int> run(const std::vector<std::string>& arguments, const fs::path& where) {
        platform::Process process;
        // EXPECT and not ASSERT, since a function that returns a value cannot use the fatal form.
        // An empty exit code equals no number, so the caller's comparison then fails too.
        EXPECT_TRUE(process.start(tool().string(), arguments, where.string()));
        EXPECT_TRUE(process.waitForEnd(60s));
        return process.exitCode();
    }

    // Declared first, so it is destroyed last, after both temporary folders.
    VariableGuard guard_;
    TempDir home_;
    GameFolder game_;
};

TEST_F(NativeStandIn, WithNoHomeDirKeepsToItsOwnFolder) {
    writeFile(folder() / "UnrealTournament.ini", editorConfiguration({"milogo"}));

    EXPECT_EQ(run({"make", "all", "-nohomedir"}, folder()), 0);

    EXPECT_TRUE(fs::exists(folder() / "milogo.u"));
    // Not even an empty .utpg folder may be left behind.
    EXPECT_TRUE(entries(home_.path()).empty());
    EXPECT_FALSE(fs::exists(game_.system() / "milogo.u"));
}

TEST_F(NativeStandIn, WithoutItWritesIntoTheHomeFolder) {
    writeFile(folder() / "UnrealTournament.ini", editorConfiguration({"milogo"}));

    // The home folder has no configuration at this point, so the one beside the tool is read while
    // the output still goes to the home folder.
    EXPECT_EQ(run({"make"}, folder()), 0);

    EXPECT_TRUE(fs::exists(homeSystem() / "milogo.u"));
    EXPECT_FALSE(fs::exists(folder() / "milogo.u"));
}

TEST_F(NativeStandIn, ReadsTheHomeConfigurationFirst) {
    writeFile(folder() / "UnrealTournament.ini", editorConfiguration({"milogo"}));
    // The two configurations disagree on purpose: the home one lists no package, so a successful
    // run that builds nothing shows which of them was read.
    writeFile(homeSystem() / "UnrealTournament.ini", editorConfiguration({}));

    EXPECT_EQ(run({"make"}, folder()), 0);
    EXPECT_FALSE(fs::exists(homeSystem() / "milogo.u")) << "the home one lists no milogo";

    // The same two files with the switch added: now the folder's own list counts and milogo is
    // built.
    EXPECT_EQ(run({"make", "-nohomedir"}, folder()), 0);
    EXPECT_TRUE(fs::exists(folder() / "milogo.u"));
}

TEST_F(NativeStandIn, SetUpRunWritesWhereItReads) {
    writeFile(folder() / "Default.ini", "[Engine.Engine]\r\n");

    EXPECT_EQ(run({"-nohomedir"}, folder()), 0);
    EXPECT_EQ(readFile(folder() / "UnrealTournament.ini"), "[Engine.Engine]\r\n");
    EXPECT_TRUE(entries(home_.path()).empty());

    // Removes the first run's copy. Left in place, it would make the last check fail and could
    // pass for an existing configuration in the second run.
    fs::remove(folder() / "UnrealTournament.ini");
    EXPECT_EQ(run({}, folder()), 0);
    EXPECT_EQ(readFile(homeSystem() / "UnrealTournament.ini"), "[Engine.Engine]\r\n");
    EXPECT_FALSE(fs::exists(folder() / "UnrealTournament.ini"));
}

// As the game's Linux builds do: its own configuration is written with LF,
// and a configuration read with any of CR, LF and CR LF.
TEST_F(NativeStandIn, WritesItsConfigurationWithLineFeeds) {
    EXPECT_EQ(run({"-nohomedir"}, folder()), 0);
    const std::string written = readFile(folder() / "UnrealTournament.ini");
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_NE(written.find("\nEditPackages=UTBrowser\n"), std::string::npos) << written;
}

TEST_F(NativeStandIn, ReadsEveryLineEnd) {
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        SCOPED_TRACE(end == "\n" ? "LF" : end == "\r" ? "CR" : "CR LF");
        fs::remove(folder() / "milogo.u");
        writeFile(folder() / "UnrealTournament.ini", editorConfiguration({"milogo"}, end));
        EXPECT_EQ(run({"make", "-nohomedir"}, folder()), 0);
        EXPECT_TRUE(fs::exists(folder() / "milogo.u"));
    }
}

TEST_F(NativeStandIn, RefusesToStartElsewhere) {
    // The configuration lies in the folder the tool is started from, so a missing one does not
    // explain the refusal.
    writeFile(game_.system() / "UnrealTournament.ini", editorConfiguration({"milogo"}));

    EXPECT_EQ(run({"make", "-nohomedir"}, game_.system()), 1);
    EXPECT_FALSE(fs::exists(game_.system() / "milogo.u"));
}

// A Linux build's log is ucc.log, with LF line ends, where it writes NAME.u.
TEST_F(NativeStandIn, LogsWhereItWrites) {
    writeFile(folder() / "UnrealTournament.ini", editorConfiguration({"milogo"}));
    writeFile(game_.root() / "milogo" / "Classes" / "splash.uc", "class Splash;\r\n");
    // Taken before the run, so that the lines read afterwards can be told from anything logged
    // earlier.
    const build::ToolLogMark mark = build::markToolLog(folder().string());

    EXPECT_EQ(run({"make", "-nohomedir"}, folder()), 1);

    EXPECT_EQ(build::toolErrorLines(folder().string(), mark),
              std::vector<std::string>{"Error: ..\\milogo\\Classes\\splash.uc(1) : Error, Missing "
                                       "'expands' or 'extends' after class name 'Splash'"});
    const std::string log = readFile(folder() / "ucc.log");
    EXPECT_TRUE(log.starts_with("Log: Log file open, ")) << log;
    EXPECT_EQ(log.find('\r'), std::string::npos) << log;
    EXPECT_TRUE(entries(home_.path()).empty());

    // The same failing build without the switch: the log moves to the home folder along with the
    // rest of the output.
    EXPECT_EQ(run({"make"}, folder()), 1);
    EXPECT_TRUE(readFile(homeSystem() / "ucc.log").starts_with("Log: Log file open, "));
}

// The game finds packages in its System folder: one there is not built again.
TEST_F(NativeStandIn, SkipsAPackageTheGameAlreadyHas) {
    writeFile(folder() / "UnrealTournament.ini", editorConfiguration({"milogo"}));
    // The content is no real package, so any rebuild or rewrite of it would show in the last
    // check.
    writeFile(game_.system() / "milogo.u", "the user's");

    EXPECT_EQ(run({"make", "-nohomedir"}, folder()), 0);
    EXPECT_FALSE(fs::exists(folder() / "milogo.u"));
    EXPECT_EQ(readFile(game_.system() / "milogo.u"), "the user's");
}

} // namespace
} // namespace tavrin::testing

#endif
