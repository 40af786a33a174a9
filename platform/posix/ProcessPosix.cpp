#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cerrno>
#include <cstdint>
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

namespace {

bool readAt(int fd, off_t offset, unsigned char* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

// A Windows program: "MZ", and at 0x3C the little-endian offset of "PE\0\0".
bool isWindowsProgram(const std::string& native) {
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char header[0x40];
    unsigned char signature[4];
    bool windows = readAt(fd, 0, header, sizeof header) && header[0] == 'M' && header[1] == 'Z';
    if (windows) {
        const std::uint32_t offset = header[0x3C] | (header[0x3D] << 8) | (header[0x3E] << 16) |
                                     (std::uint32_t{header[0x3F]} << 24);
        windows = readAt(fd, static_cast<off_t>(offset), signature, sizeof signature) &&
                  signature[0] == 'P' && signature[1] == 'E' && signature[2] == 0 &&
                  signature[3] == 0;
    }
    ::close(fd);
    return windows;
}

// The first program of that name on PATH, or an empty text.
std::string findOnPath(std::string_view name) {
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

// Wine, which runs a Windows program here; empty when it is not installed.
std::string windowsLoader() {
    std::string loader = findOnPath("wine");
    return loader.empty() ? findOnPath("wine64") : loader;
}

} // namespace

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

    std::string native = resolvePath(program);
    const std::string directory = resolvePath(workingDirectory);
    std::vector<std::string> words{native};
    // The game's own tool is a Windows program: Wine runs it, in the same
    // folder; without Wine it cannot be started. Wine starts in the tool's
    // folder, so a name relative to ours is made absolute first.
    if (isWindowsProgram(native)) {
        const std::string loader = windowsLoader();
        if (loader.empty())
            return false;
        if (native.front() != '/')
            native = currentDirectory() + "/" + native;
        words = {loader, native};
        native = loader;
    }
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
