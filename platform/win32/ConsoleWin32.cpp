#include "platform/Console.h"
#include "platform/win32/Win32Support.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <io.h>
#include <shellapi.h>
#include <windows.h>

namespace tavrin::platform {

namespace {

constexpr int kInterrupt = 2; // SIGINT
constexpr int kHangUp = 1;    // SIGHUP

std::atomic<int> requestedSignal{0};
std::atomic<bool> requestFlag{false};
// Set once everything is put back; a closing console's handler waits on it.
HANDLE carriedOut = nullptr;
// Set at the first request, for a wait to wake on; never reset.
HANDLE requested = nullptr;
// Standard output while it is diverted; null when it is not.
HANDLE savedOutput = nullptr;
HANDLE nowhere = nullptr; // the null device, while the output goes nowhere

BOOL WINAPI noteStopRequest(DWORD event) {
    const bool closing =
        event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
    int expected = 0;
    requestedSignal.compare_exchange_strong(expected, closing ? kHangUp : kInterrupt);
    requestFlag.store(true);
    if (requested != nullptr)
        ::SetEvent(requested);
    // The system ends the program when this handler returns from a closing
    // console's event (and in any case a few seconds later): the restore is
    // given that time.
    if (closing && carriedOut != nullptr)
        ::WaitForSingleObject(carriedOut, INFINITE);
    return TRUE;
}

// The console's own code page, given back when the program ends; 0 while
// it has not been changed.
UINT consolePage = 0;

void giveBackConsolePage() {
    if (consolePage != 0)
        ::SetConsoleOutputCP(consolePage);
}

} // namespace

void speakUtf8ToConsole() {
    const UINT page = ::GetConsoleOutputCP();
    if (page == 0 || page == CP_UTF8 || consolePage != 0)
        return; // no console, or one that reads UTF-8 already
    if (::SetConsoleOutputCP(CP_UTF8) == 0)
        return;
    consolePage = page;
    std::atexit(giveBackConsolePage);
}

std::vector<std::string> programArguments(int argc, char* argv[]) {
    int count = 0;
    LPWSTR* const words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    if (words == nullptr) {
        for (int at = 1; at < argc; ++at)
            arguments.emplace_back(argv[at]);
        return arguments;
    }
    for (int at = 1; at < count; ++at)
        arguments.push_back(win32::narrow(words[at]));
    ::LocalFree(words);
    return arguments;
}

bool standardErrorIsTerminal() {
    return ::_isatty(::_fileno(stderr)) != 0;
}

void watchStopRequests() {
    if (carriedOut == nullptr)
        carriedOut = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (requested == nullptr)
        requested = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(noteStopRequest, TRUE);
}

bool stopRequested() {
    return requestedSignal.load() != 0;
}

const std::atomic<bool>& stopRequestFlag() {
    return requestFlag;
}

std::optional<std::intptr_t> stopRequestSignal() {
    if (requested == nullptr)
        return std::nullopt;
    return reinterpret_cast<std::intptr_t>(requested);
}

int stopSignal() {
    return requestedSignal.load();
}

void stopCarriedOut() {
    if (carriedOut != nullptr)
        ::SetEvent(carriedOut);
}

// The tools we start are given the system's standard handles (see
// ProcessWin32.cpp): the output one stands for the error one meanwhile. Our
// own C runtime keeps writing where it did, and writes nothing meanwhile.
void divertStandardOutput(Diversion where) {
    if (savedOutput != nullptr)
        return;
    savedOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE target = ::GetStdHandle(STD_ERROR_HANDLE);
    if (where == Diversion::ToNowhere) {
        nowhere = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (nowhere == INVALID_HANDLE_VALUE)
            nowhere = nullptr;
        if (nowhere != nullptr)
            target = nowhere;
    }
    ::SetStdHandle(STD_OUTPUT_HANDLE, target);
}

void restoreStandardOutput() {
    if (savedOutput == nullptr)
        return;
    ::SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
    savedOutput = nullptr;
    if (nowhere != nullptr)
        ::CloseHandle(nowhere);
    nowhere = nullptr;
}

} // namespace tavrin::platform
