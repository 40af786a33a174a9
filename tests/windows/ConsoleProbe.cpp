// Started by the wizard's process service in place of the game's tool: writes
// to the file named by its first argument how it was started (the window it
// was asked for) and which console it runs in, one "key=value" a line.

#include <cstdio>
#include <windows.h>

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    DWORD processes[16] = {};
    const DWORD attached = ::GetConsoleProcessList(processes, 16);
    std::FILE* report = std::fopen(argv[1], "wb");
    if (report == nullptr)
        return 3;
    std::fprintf(report, "flags=%lu\n", static_cast<unsigned long>(startup.dwFlags));
    std::fprintf(report, "show=%u\n", static_cast<unsigned>(startup.wShowWindow));
    std::fprintf(report, "console=%d\n", ::GetConsoleWindow() != nullptr ? 1 : 0);
    std::fprintf(report, "attached=%lu\n", static_cast<unsigned long>(attached));
    std::fprintf(report, "process=%lu\n", static_cast<unsigned long>(::GetCurrentProcessId()));
    std::fclose(report);
    return 0;
}
