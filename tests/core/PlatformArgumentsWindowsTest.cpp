// A program's arguments reach it whole on Windows, whatever the code page:
// the folder a user types may hold letters the system's code page has not.

#ifdef _WIN32

#include "platform/win32/Win32Support.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using tavrin::platform::win32::appendQuoted;
using tavrin::platform::win32::widen;
using tavrin::testing::readFile;
using tavrin::testing::TempDir;

TEST(ProgramArguments, ComeWholeInUtf8WhateverTheCodePage) {
    const TempDir dir;
    const fs::path report = dir.path() / "arguments.txt";
    const std::vector<std::string> words = {
        "C:\\Imágenes de España", // in the Western code page, not in others
        "D:\\サーバー\\ロゴ.png", // in no single-byte code page at all
        "--tamaño",               // an option of the command line's own
        "dos \"palabras\" entre comillas",
        "termina en barra\\",
        "",
    };
    std::wstring line;
    appendQuoted(line, fs::path(ARGUMENTS_PROBE).make_preferred().wstring());
    appendQuoted(line, report.wstring());
    for (const std::string& word : words)
        appendQuoted(line, widen(word));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                 &startup, &started))
        << ::GetLastError();
    ::CloseHandle(started.hThread);
    ASSERT_EQ(::WaitForSingleObject(started.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(started.hProcess, &code);
    ::CloseHandle(started.hProcess);
    ASSERT_EQ(code, 0u);

    std::string expected;
    for (const std::string& word : words)
        expected += word + "\n";
    EXPECT_EQ(readFile(report), expected);
}

} // namespace

#endif
