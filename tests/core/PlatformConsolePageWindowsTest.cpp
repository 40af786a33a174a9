// tavrin-cli writes UTF-8 ("versión", "tamaño"): a Windows console reads what
// it is given in its own code page, so the program has it read UTF-8 while it
// runs, and gives the console, which outlives it, its own page back.

#ifdef _WIN32

#include "platform/Console.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

class ConsolePage : public ::testing::Test {
protected:
    void SetUp() override {
        // Run with no console of its own (or one the system cannot tell the
        // page of), the test takes a console as a person's would be.
        if (::GetConsoleOutputCP() == 0) {
            ::FreeConsole();
            ASSERT_TRUE(::AllocConsole()) << ::GetLastError();
        }
        own_ = ::GetConsoleOutputCP();
        ASSERT_TRUE(::SetConsoleOutputCP(850)) << ::GetLastError();
    }
    void TearDown() override { ::SetConsoleOutputCP(own_); }

private:
    UINT own_ = 0;
};

TEST_F(ConsolePage, TheProgramLeavesTheConsoleItsOwnPage) {
    std::wstring commandLine = L"\"" + std::wstring(TAVRIN_CLI_W) + L"\" --version";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &started))
        << ::GetLastError();
    ::CloseHandle(started.hThread);
    ASSERT_EQ(::WaitForSingleObject(started.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(started.hProcess, &code);
    ::CloseHandle(started.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(::GetConsoleOutputCP(), 850u);
}

TEST_F(ConsolePage, WhileItRunsTheConsoleReadsUtf8) {
    tavrin::platform::speakUtf8ToConsole();
    EXPECT_EQ(::GetConsoleOutputCP(), static_cast<UINT>(CP_UTF8));
}

} // namespace

#endif
