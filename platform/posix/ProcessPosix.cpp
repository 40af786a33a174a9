#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/posix/SystemCalls.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

std::string machineName() {
    struct utsname system {};
    if (::uname(&system) != 0)
        return {};
    return system.machine;
}

std::string homeFolder() {
    // HOME is what every program started from here sees, the game's tool
    // among them; the user database only answers when it is unset.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

std::string systemRoot() {
    return "/";
}

struct Process::Impl {
    pid_t pid = -1;
    int endFd = -1;
    bool ended = true;
    std::optional<int> exitCode;

    void reap(bool block) {
        if (ended)
            return;
        int status = 0;
        pid_t got;
        do {
            got = ::waitpid(pid, &status, block ? 0 : WNOHANG);
        } while (got < 0 && errno == EINTR);
        if (got == pid && WIFEXITED(status))
            exitCode = WEXITSTATUS(status);
        if (got == pid || (got < 0 && errno == ECHILD))
            ended = true;
        if (ended && endFd >= 0) {
            ::close(endFd);
            endFd = -1;
        }
    }
};

Process::Process() : impl_(std::make_unique<Impl>()) {}

Process::~Process() {
    // A tool still running is left to finish on its own.
    if (impl_->endFd >= 0)
        ::close(impl_->endFd);
}

bool Process::start(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& workingDirectory) {
    impl_->reap(false);
    impl_->ended = true;
    impl_->exitCode.reset();
    if (impl_->endFd >= 0) {
        ::close(impl_->endFd);
        impl_->endFd = -1;
    }

    const std::string native = resolvePath(program);
    const std::string directory = resolvePath(workingDirectory);
    std::vector<std::string> words{native};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const pid_t pid = posix::spawnInOwnGroup(native, argv.data(), directory);
    if (pid < 0)
        return false;
    impl_->pid = pid;
    impl_->ended = false;
    impl_->endFd = posix::endOfProcessDescriptor(pid);
    return true;
}

bool Process::hasEnded() {
    impl_->reap(false);
    return impl_->ended;
}

bool Process::waitForEnd(std::chrono::milliseconds timeout) {
    if (hasEnded())
        return true;
    if (impl_->endFd >= 0) {
        pollfd watch{impl_->endFd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&watch, 1, static_cast<int>(timeout.count()));
        } while (ready < 0 && errno == EINTR);
        return hasEnded();
    }
    // Without a descriptor for the child's end (older Linux kernels, other
    // systems): look at the child every 5 ms, which still leaves the processor
    // idle.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!hasEnded()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        sleepFor(std::chrono::milliseconds(5));
    }
    return true;
}

std::optional<std::intptr_t> Process::endSignal() const {
    if (impl_->ended || impl_->endFd < 0)
        return std::nullopt;
    return impl_->endFd;
}

// The child leads its own process group, and whatever it started is in that
// group too unless it moved itself out: one signal ends them all. Only a child
// not yet reaped is signalled, since a reaped one's id may be reused.
void Process::terminate() {
    impl_->reap(false);
    if (impl_->ended)
        return;
    ::kill(-impl_->pid, SIGKILL);
    impl_->reap(true);
    impl_->exitCode.reset();
}

std::optional<int> Process::exitCode() {
    impl_->reap(false);
    return impl_->exitCode;
}

} // namespace tavrin::platform
