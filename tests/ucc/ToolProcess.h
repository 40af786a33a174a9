#pragma once

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

    ToolProcess(const std::filesystem::path& workingDirectory,
                const std::vector<std::string>& arguments, const Environment& environment,
                std::filesystem::path outputFile)
        : outputFile_(std::move(outputFile)) {
        std::vector<std::string> words{UCC_STANDIN};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "UCC_STANDIN_", 12) != 0)
                variables.emplace_back(*entry);
        }
        for (const auto& [name, value] : environment)
            variables.push_back(name + "=" + value);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outputFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
        const std::vector<char*> argv = pointers(words);
        const std::vector<char*> envp = pointers(variables);
        const int error =
            posix_spawn(&pid_, words.front().c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            throw std::runtime_error("cannot start " + words.front() + ": " + std::strerror(error));
    }

    ~ToolProcess() {
        if (!hasEnded()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
    }

    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    bool hasEnded() {
        if (!ended_ && ::waitpid(pid_, &status_, WNOHANG) == pid_)
            ended_ = true;
        return ended_;
    }

    // The exit code once it has ended by itself; -1 when a signal ended it.
    int waitForExitCode() {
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
        waitForExitCode();
        return WIFSIGNALED(status_) && WTERMSIG(status_) == SIGKILL;
    }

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
            if (hasEnded())
                return condition();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& words) {
        std::vector<char*> result;
        for (std::string& word : words)
            result.push_back(word.data());
        result.push_back(nullptr);
        return result;
    }

    std::filesystem::path outputFile_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

} // namespace tavrin::testing
