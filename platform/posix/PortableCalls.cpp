// The services of SystemCalls.h with POSIX calls only, for systems other than
// Linux.

#include "platform/posix/SystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tavrin::platform::posix {

bool renameNoReplace(const std::string& from, const std::string& to) {
    return renameByLinking(from, to);
}

namespace {

bool closeOnExec(int fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    return flags >= 0 && ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

} // namespace

// fork, then the child's own set-up and exec. A failure before the program
// runs is sent back through a pipe that exec closes, so the caller learns it
// as posix_spawn would tell it. Between fork and exec only calls that are
// safe in a copy of a threaded program are made.
pid_t spawnInOwnGroup(const std::string& program, char* const argv[],
                      const std::string& directory) {
    int report[2];
    if (::pipe(report) != 0)
        return -1;
    if (!closeOnExec(report[0]) || !closeOnExec(report[1])) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = error;
        return -1;
    }
    const char* path = program.c_str();
    const char* folder = directory.c_str();
    const pid_t pid = ::fork();
    if (pid < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = error;
        return -1;
    }
    if (pid == 0) {
        ::close(report[0]);
        int error = 0;
        const int input = ::open("/dev/null", O_RDONLY);
        if (::setpgid(0, 0) != 0 || input < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
            ::chdir(folder) != 0) {
            error = errno;
        } else {
            if (input != STDIN_FILENO)
                ::close(input);
            ::execve(path, argv, environ);
            error = errno;
        }
        const ssize_t sent = ::write(report[1], &error, sizeof error);
        static_cast<void>(sent);
        ::_exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got != static_cast<ssize_t>(sizeof error))
        return pid;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    errno = error;
    return -1;
}

int endOfProcessDescriptor(pid_t) {
    return -1;
}

// POSIX has no way to ask; the caller falls back to the working directory.
std::string runningExecutable() {
    return {};
}

} // namespace tavrin::platform::posix
