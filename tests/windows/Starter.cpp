// A program that starts the program named by its first argument through the
// wizard's process service, with the rest of its arguments, in the folder
// named by its second, and waits for it. Built twice: as a windowed program,
// as the wizard is on Windows, with no console; and as a console program with
// a console of its own that the started program could wrongly share. Its exit
// code says what happened: the program's own, or 100 and up when it could not
// be started, did not end, or the console was not as it should be.

#include "platform/Process.h"
#include "platform/win32/Win32Support.h"

#include <chrono>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

#ifdef TAVRIN_CONSOLE_STARTER
// A console of our own, also where we were given none (our output in a pipe,
// under Wine for one, which may hold a console that lists no process).
bool haveAConsole() {
    DWORD processes[16] = {};
    if (::GetConsoleProcessList(processes, 16) != 0)
        return true;
    ::FreeConsole();
    return ::AllocConsole() != 0 && ::GetConsoleProcessList(processes, 16) != 0;
}
#else
// A windowed program has no console of its own to hand on.
bool haveAConsole() {
    return ::GetConsoleWindow() != nullptr;
}
#endif

int run() {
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
#ifdef TAVRIN_CONSOLE_STARTER
    if (!haveAConsole())
        return 101;
#else
    if (haveAConsole())
        return 101;
#endif

    tavrin::platform::Process process;
    if (!process.start(program, arguments, folder))
        return 102;
    if (!process.waitForEnd(std::chrono::seconds(60))) {
        process.terminate();
        return 103;
    }
    return process.exitCode().value_or(104);
}

} // namespace

#ifdef TAVRIN_CONSOLE_STARTER
int main() {
    return run();
}
#else
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return run();
}
#endif
