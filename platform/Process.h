#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Starting and watching other programs: services of the operating system,
// with no policy of the wizard's. A failure to start is reported to the
// caller as a false result; what to start, and how, is the caller's choice.
namespace tavrin::platform {

// The first program called `name` in the folders of PATH, or an empty text
// when there is none. Windows also tries the name with ".exe" added.
std::string findProgramOnPath(std::string_view name);

// Whether this system starts Windows programs itself; elsewhere a loader such
// as Wine has to be started with the program as its first argument.
bool startsWindowsPrograms();

// The processor this system runs programs for, as the system names it
// (uname's machine field: "x86_64", "aarch64", "i686"...). Empty on Windows,
// whose programs are not told apart this way here.
std::string machineName();

// The user's home folder, where per-user game files live on Linux; empty when
// there is none or on Windows.
std::string homeFolder();

// The top of the file system, under which Linux's conventions place
// software installed for every user (/usr/local/games, /opt); empty on
// Windows, whose drives have no such places.
std::string systemRoot();

// A program started by the wizard. Its standard input is at end of file, so a
// question it asks can never hang a build; its output goes where ours goes.
// On Windows it runs in a console of its own, never in ours.
// A program that could not be started counts as ended. Destroying a Process
// ends nothing: a tool still running is left to finish on its own.
class Process {
public:
    Process();
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Starts exactly `program` (a path as the program writes it) with
    // `arguments` in `workingDirectory`, minimised and not activated where
    // windows exist.
    bool start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingDirectory);

    bool hasEnded();
    // Waits at most `timeout` for the end without using the processor;
    // returns whether it has ended.
    bool waitForEnd(std::chrono::milliseconds timeout);

    // What the system signals when the program ends, for an event loop to
    // watch instead of asking again and again: a descriptor that becomes
    // readable (Linux), or the process handle, which becomes signalled
    // (Windows). It stays valid until hasEnded(), waitForEnd() or
    // terminate() has seen the end, or the Process goes. Empty when nothing
    // runs or the system offers no such thing.
    std::optional<std::intptr_t> endSignal() const;

    // Ends the program and every program it started, and waits for the
    // program itself to be gone: hasEnded() is true afterwards. Does nothing
    // when nothing was started or it has already ended.
    void terminate();

    // The program's exit code once it has ended by itself. Empty while it
    // runs, when nothing was started or it could not be started, and when it
    // was ended by terminate() or, on POSIX systems, by a signal.
    std::optional<int> exitCode();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavrin::platform
