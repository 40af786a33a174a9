// The game's tool gets a console of its own, minimised and not activated, on
// Windows: whether the wizard has a console (started from one) or, as the
// windowed program it is, has none to hand on. A small probe stands in for
// the tool and writes down how it was started and where its console is.

#ifdef _WIN32

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;

// What the probe wrote, by key.
std::map<std::string, std::string> probeReport(const fs::path& file) {
    std::map<std::string, std::string> report;
    std::istringstream lines(readFile(file));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos)
            report[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return report;
}

// Starts `starter`, which starts the probe as the wizard starts the tool.
void startThrough(const char* starter, const fs::path& report, const TempDir& dir) {
    std::wstring commandLine = L"\"" + fs::path(starter).make_preferred().wstring() + L"\" \"" +
                               fs::path(CONSOLE_PROBE).make_preferred().wstring() + L"\" \"" +
                               dir.path().wstring() + L"\" \"" + report.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 dir.path().c_str(), &startup, &started))
        << ::GetLastError();
    ::CloseHandle(started.hThread);
    const DWORD waited = ::WaitForSingleObject(started.hProcess, 60000);
    DWORD code = 0;
    ::GetExitCodeProcess(started.hProcess, &code);
    ::CloseHandle(started.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0);
    // 0: the probe ran and ended well; 100 and up: the starter says what failed.
    EXPECT_EQ(code, 0u);
}

// From a console program with a console the tool could share.
void startFromAConsoleProgram(const fs::path& report, const TempDir& dir) {
    startThrough(CONSOLE_STARTER, report, dir);
}

// From a windowed program, which has no console to hand on.
void startFromAWindowedProgram(const fs::path& report, const TempDir& dir) {
    startThrough(GUI_STARTER, report, dir);
}

struct Starter {
    const char* name;
    void (*start)(const fs::path& report, const TempDir& dir);
};

// The row's label, as the test listing shows it.
void PrintTo(const Starter& row, std::ostream* out) {
    *out << row.name;
}

class ToolConsole : public ::testing::TestWithParam<Starter> {};

TEST_P(ToolConsole, IsItsOwnMinimisedAndNotActivated) {
    TempDir dir;
    const fs::path report = dir / "probe.txt";
    GetParam().start(report, dir);
    if (HasFatalFailure())
        return;
    const std::map<std::string, std::string> seen = probeReport(report);
    ASSERT_EQ(seen.count("flags"), 1u) << readFile(report);

    const unsigned long flags = std::stoul(seen.at("flags"));
    EXPECT_NE(flags & STARTF_USESHOWWINDOW, 0u) << flags;
    EXPECT_EQ(seen.at("show"), std::to_string(SW_SHOWMINNOACTIVE));
    // Alone in its console: not in this program's, which it would share
    // with us (and the console's own host, on some systems) otherwise.
    EXPECT_EQ(seen.at("attached"), "1");
}

INSTANTIATE_TEST_SUITE_P(StartedFrom, ToolConsole,
                         ::testing::Values(Starter{"AConsoleProgram", startFromAConsoleProgram},
                                           Starter{"AWindowedProgram", startFromAWindowedProgram}),
                         [](const ::testing::TestParamInfo<Starter>& row) {
                             return std::string(row.param.name);
                         });

} // namespace

#endif
