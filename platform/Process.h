#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::platform {

// The first program called `name` in the folders of PATH, or an empty text
// when there is none. Windows also tries the name with ".exe" added.
std::string findProgramOnPath(std::string_view name);

// Whether this system starts Windows programs itself; elsewhere a loader such
// as Wine has to be started with the program as its first argument.
bool startsWindowsPrograms();

// A program started by the wizard. Its standard input is at end of file, so a
// question it asks can never hang a build; its output goes where ours goes.
// A program that could not be started counts as ended.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tavrin::platform
