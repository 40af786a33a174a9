// A windowed program, as the wizard is on Windows, that starts the program
// named by its first argument through the wizard's process service, with the
// rest of its arguments, in the folder named by its second, and waits for it.
// Its exit code says what happened: the program's own, or 100 and up when it
// could not be started or did not end.

#include "platform/Process.h"
#include "platform/win32/Win32Support.h"

#include <chrono>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int count = 0;
    LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr || count < 3)
        return 100;
    std::vector<std::string> arguments;
    for (int i = 3; i < count; ++i)
        arguments.push_back(tavrin::platform::win32::narrow(words[i]));
    const std::string program = tavrin::platform::win32::narrow(words[1]);
    const std::string folder = tavrin::platform::win32::narrow(words[2]);
    ::LocalFree(words);
    // A windowed program has no console of its own to hand on.
    if (::GetConsoleWindow() != nullptr)
        return 101;

    tavrin::platform::Process process;
    if (!process.start(program, arguments, folder))
        return 102;
    if (!process.waitForEnd(std::chrono::seconds(60))) {
        process.terminate();
        return 103;
    }
    return process.exitCode().value_or(104);
}
