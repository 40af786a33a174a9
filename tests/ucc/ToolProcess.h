/*
 * Runs one child process per object: the constructor builds the argument list and the environment
 * and launches it, and the destructor kills it if it is still running. Windows and POSIX have
 * their own launch, wait and kill code behind the same methods, and both remember in `ended_` that
 * the end was seen. Output goes to a file and not a pipe, so the child never blocks on a full pipe
 * and a test can read the text during or after the run. A test usually polls with
 * waitWhileRunning, then either waits for the exit code or kills the process.
 */
#pragma once

#include <chrono>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include "platform/win32/Win32Support.h"

#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; inheritedVariables walks the array.
extern char** environ;
#endif

namespace tavrin::testing {

// The stand-in tool started as the wizard starts it: in a folder of our
// choice, standard input at its end, its output (both streams) kept in a file.
// Our own environment goes along, minus any test control of the stand-in that
// the caller did not ask for.
class ToolProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // The process is running when this returns. If it cannot be started, launch throws and the
    // destructor does not run, so no object without a process exists.
    ToolProcess(const std::filesystem::path& workingDirectory,
                const std::vector<std::string>& arguments, const Environment& environment,
                std::filesystem::path outputFile)
        : outputFile_(std::move(outputFile)) {
        // The program's own path comes first, as argument zero; launch also takes the program to
        // start from there.
        std::vector<std::string> words{UCC_STANDIN};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> variables = inheritedVariables();
        for (const auto& [name, value] : environment)
            variables.push_back(name + "=" + value);
        launch(workingDirectory, words, variables);
    }

    // A test that fails early leaves no process behind. On POSIX either branch also collects the
    // child's status, so no zombie remains.
    ~ToolProcess() {
        if (!hasEnded())
            killWhileRunning();
#ifdef _WIN32
        ::CloseHandle(process_);
#endif
    }

    // A copy would kill and release the same process a second time.
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

#ifdef _WIN32
    bool hasEnded() {
        // A timeout of 0 only asks and does not wait.
        if (!ended_ && ::WaitForSingleObject(process_, 0) == WAIT_OBJECT_0)
            ended_ = true;
        return ended_;
    }

    // The exit code once it has ended by itself; -1 when it was killed.
    int waitForExitCode() {
        ::WaitForSingleObject(process_, INFINITE);
        ended_ = true;
        DWORD code = 0;
        ::GetExitCodeProcess(process_, &code);
        // The code alone cannot tell a kill from a normal exit, so `killed_` decides.
        return killed_ ? -1 : static_cast<int>(code);
    }

    // Ends it at once; true when it was still running until then.
    bool killWhileRunning() {
        if (hasEnded())
            return false;
        // The process may end between the check above and this call; TerminateProcess then fails
        // and the answer is false.
        killed_ = ::TerminateProcess(process_, kKilledExitCode) != 0;
        // Termination is only requested by the call above; waiting makes sure the process is gone
        // on return.
        waitForExitCode();
        return killed_;
    }
#else
    bool hasEnded() {
        // waitpid gives 0 while the child runs. Once it gives the pid, the child is collected and
        // the pid may be used again, so `ended_` prevents a second call.
        if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_)
            ended_ = true;
        return ended_;
    }

    // The exit code once it has ended by itself; -1 when a signal ended it.
    int waitForExitCode() {
        // hasEnded may already have collected the child; its status is then still in `status_`.
        if (!ended_) {
            ::waitpid(pid_, &status_, 0);
            ended_ = true;
        }
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

    // Ends it at once; true when it was still running until then.
    bool killWhileRunning() {
        if (hasEnded())
            return false;
        ::kill(pid_, SIGKILL);
        // Until this collects the child its pid stays taken, so the signal above cannot reach
        // another process. The status then tells whether the signal or the child's own exit came
        // first.
        waitForExitCode();
        return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }
#endif

    // Reads the file from the start on each call: during the run it gives what has been written so
    // far, and an empty string if the file cannot be opened.
    std::string output() const {
        std::ifstream in(outputFile_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Polls `condition` until it holds or the tool ends by itself; the limit is
    // far above anything a working tool needs and only stops a broken one.
    bool waitWhileRunning(const std::function<bool()>& condition) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < limit) {
            if (condition())
                return true;
            // One more look after the end, since the tool may have met the condition after the
            // check above and then exited.
            if (hasEnded())
                return condition();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The time is up and the tool still runs; it is left running for the caller or the
        // destructor to end.
        return false;
    }

private:
    // Takes a whole "NAME=value" entry; the prefix is enough, so "UCC_STANDIN_NO_CONFIG=1" is
    // dropped.
    static bool controlsTheStandIn(std::string_view variable) {
        return variable.starts_with("UCC_STANDIN_");
    }

#ifdef _WIN32
    static constexpr UINT kKilledExitCode = 0xDEAD;

    static std::vector<std::string> inheritedVariables() {
        std::vector<std::string> variables;
        wchar_t* block = ::GetEnvironmentStringsW();
        // The block is a row of zero-terminated strings closed by an empty one; the + 1 steps over
        // each terminator.
        for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
            const std::string variable = platform::win32::narrow(entry);
            if (!controlsTheStandIn(variable))
                variables.push_back(variable);
        }
        ::FreeEnvironmentStringsW(block);
        return variables;
    }

    void launch(const std::filesystem::path& workingDirectory,
                const std::vector<std::string>& words, const std::vector<std::string>& variables) {
        const std::wstring program =
            std::filesystem::path(platform::win32::widen(words.front())).make_preferred();
        // Windows passes one string and not a list, so each word is quoted. CreateProcessW may
        // write into it, which is why it is a non-const buffer.
        std::wstring commandLine;
        for (const std::string& word : words)
            platform::win32::appendQuoted(commandLine, platform::win32::widen(word));
        std::wstring block;
        for (const std::string& variable : variables) {
            block += platform::win32::widen(variable);
            block += L'\0';
        }
        // A second zero after the last entry ends the block.
        block += L'\0';

        // Makes the handles inheritable; the child gets them only because CreateProcessW is also
        // told TRUE for inheritance.
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const HANDLE input = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &inherit,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Both streams into one file that the test can read while the tool runs.
        const HANDLE output =
            ::CreateFileW(outputFile_.c_str(), GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                          CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = output;
        PROCESS_INFORMATION started{};
        const BOOL ok =
            ::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW, block.data(),
                             workingDirectory.c_str(), &startup, &started);
        // Read before the handles are closed, as those calls may replace the error. Our copies are
        // closed whether or not the start worked; the child holds its own.
        const DWORD error = ::GetLastError();
        ::CloseHandle(input);
        ::CloseHandle(output);
        if (!ok)
            throw std::runtime_error("cannot start " + words.front() + ": Windows error " +
                                     std::to_string(error));
        ::CloseHandle(started.hThread);
        process_ = started.hProcess;
    }

    HANDLE process_ = nullptr;
    bool killed_ = false;
#else
    static std::vector<std::string> inheritedVariables() {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (!controlsTheStandIn(*entry))
                variables.emplace_back(*entry);
        }
        return variables;
    }

    // The pointers lead into the strings of `words`, which must stay alive and unchanged while
    // they are used. The null at the end marks the end of the list for posix_spawn.
    static std::vector<char*> pointers(std::vector<std::string>& words) {
        std::vector<char*> result;
        for (std::string& word : words)
            result.push_back(word.data());
        result.push_back(nullptr);
        return result;
    }

    // Takes its lists by value because posix_spawn wants non-const character pointers.
    void launch(const std::filesystem::path& workingDirectory, std::vector<std::string> words,
                std::vector<std::string> variables) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The actions run in the order they were added, so a relative output path is opened from
        // our own folder before the child changes to its working one.
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
        const std::vector<char*> argv = pointers(words);
        const std::vector<char*> envp = pointers(variables);
        // posix_spawn returns the error number itself and need not set errno.
        const int error =
            posix_spawn(&pid_, words.front().c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw std::runtime_error("cannot start " + words.front() + ": " + std::strerror(error));
    }

    pid_t pid_ = -1;
    // The raw status from waitpid, meaningful only once `ended_` is true.
    int status_ = 0;
#endif

    std::filesystem::path outputFile_;
    bool ended_ = false;
};

} // namespace tavrin::testing
