#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavrin::platform {

std::string findProgramOnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "";
    while (true) {
        const auto colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + std::string(name);
        struct stat info {};
        if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        folders.remove_prefix(colon + 1);
    }
}

bool startsWindowsPrograms() {
    return false;
}

struct Process::Impl {
    pid_t pid = -1;
    int pidfd = -1;
    bool ended = true;

    void reap(bool block) {
        if (ended)
            return;
        int status = 0;
        pid_t got;
        do {
            got = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (got < 0 && errno == EINTR);
        if (got == pid || (got < 0 && errno == ECHILD))
            ended = true;
        if (ended && pidfd >= 0) {
            ::close(pidfd);
            pidfd = -1;
        }
    }
};

Process::Process() : impl_(std::make_unique<Impl>()) {}

Process::~Process() {
    // A tool still running is left to finish on its own.
    if (impl_->pidfd >= 0)
        ::close(impl_->pidfd);
}

bool Process::start(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingDirectory) {
    impl_->reap(false);
    impl_->ended = true;

    const std::string native = resolvePath(program);
    const std::string directory = resolvePath(workingDirectory);
    std::vector<std::string> words{native};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t pid = -1;
    const int result = ::posix_spawn(&pid, native.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0)
        return false;

    impl_->pid = pid;
    impl_->ended = false;
    impl_->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return true;
}

bool Process::hasEnded() {
    impl_->reap(false);
    return impl_->ended;
}

bool Process::waitForEnd(std::chrono::milliseconds timeout) {
    if (hasEnded())
        return true;
    if (impl_->pidfd >= 0) {
        pollfd watch{impl_->pidfd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&watch, 1, static_cast<int>(timeout.count()));
        } while (ready < 0 && errno == EINTR);
        return hasEnded();
    }
    // Kernels without process handles (before Linux 5.3): look at the child
    // every 5 ms, which still leaves the processor idle.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!hasEnded()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        sleepFor(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace tavrin::platform
