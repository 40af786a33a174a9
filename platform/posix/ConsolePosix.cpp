#include "platform/Console.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace tavrin::platform {

namespace {

// Written only by the handler, which may safely do no more than set these.
volatile std::sig_atomic_t requestedSignal = 0;
// A lock-free atomic is as safe to set from a handler.
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<bool> requestFlag{false};
// Standard output while it is diverted; -1 when it is not.
int savedOutput = -1;
// The pipe the handler writes one byte into, so that a wait sleeping on its
// other end wakes whichever thread the signal came to; -1 before
// watchStopRequests(). Never read: once a stop is requested it stays so.
int requestWritten = -1;
int requestRead = -1;

extern "C" void noteStopRequest(int signal) {
    if (requestedSignal == 0)
        requestedSignal = signal;
    requestFlag.store(true);
    if (requestWritten >= 0) {
        const char request = 1;
        // A full pipe already says it; write() is safe in a handler, and the
        // interrupted code keeps its errno.
        const int interrupted = errno;
        [[maybe_unused]] const ssize_t ignored = ::write(requestWritten, &request, 1);
        errno = interrupted;
    }
}

} // namespace

void speakUtf8ToConsole() {}

std::vector<std::string> programArguments(int argc, char* argv[]) {
    std::vector<std::string> arguments;
    for (int at = 1; at < argc; ++at)
        arguments.emplace_back(argv[at]);
    return arguments;
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

void watchStopRequests() {
    if (requestRead < 0) {
        int ends[2];
        if (::pipe(ends) == 0) {
            for (const int end : ends) {
                ::fcntl(end, F_SETFD, FD_CLOEXEC);
                ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
            }
            requestRead = ends[0];
            requestWritten = ends[1];
        }
    }
    struct sigaction action {};
    action.sa_handler = noteStopRequest;
    ::sigemptyset(&action.sa_mask);
    // Restarted calls: a read or write in progress goes on; a wait wakes on
    // the pipe and looks at the request. The handler stays for a second
    // Ctrl+C, which so cannot cut the restore short.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored when we start was meant to be by whoever started
        // us (nohup for SIGHUP, a shell's background job for SIGINT): it
        // stays ignored rather than turned into a stop.
        struct sigaction inherited {};
        if (::sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

bool stopRequested() {
    return requestedSignal != 0;
}

const std::atomic<bool>& stopRequestFlag() {
    return requestFlag;
}

std::optional<std::intptr_t> stopRequestSignal() {
    if (requestRead < 0)
        return std::nullopt;
    return requestRead;
}

int stopSignal() {
    return requestedSignal;
}

void stopCarriedOut() {}

void divertStandardOutput(Diversion where) {
    if (savedOutput >= 0)
        return;
    std::fflush(stdout);
    savedOutput = ::dup(STDOUT_FILENO);
    if (savedOutput < 0)
        return;
    const int nowhere =
        where == Diversion::ToNowhere ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    ::dup2(nowhere >= 0 ? nowhere : STDERR_FILENO, STDOUT_FILENO);
    if (nowhere >= 0)
        ::close(nowhere);
}

void restoreStandardOutput() {
    if (savedOutput < 0)
        return;
    std::fflush(stdout);
    ::dup2(savedOutput, STDOUT_FILENO);
    ::close(savedOutput);
    savedOutput = -1;
}

} // namespace tavrin::platform
