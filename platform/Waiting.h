#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Sleeping until something happens, rather than looking again and again: a
// program's end, a name that appears in a folder, a request to stop. What a
// wait sleeps on is a descriptor that becomes readable (POSIX) or a handle
// that becomes signalled (Windows), as Process::endSignal,
// FolderWatch::signal and stopRequestSignal give them.
namespace tavrin::platform {

// Watches one folder for names appearing in it (a file made there or moved
// in), for as long as it lives.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // What goes off once a name may have appeared since the watch began or
    // since the last rearm(). Empty when the system cannot watch the folder
    // (it is missing, the system's watches have run out, or it has none):
    // whoever waits must then look at the folder on its own.
    std::optional<std::intptr_t> signal() const;

    // Takes what went off, so that the signal goes off again only for what
    // comes afterwards. Rearm before looking at the folder: a name that
    // appears between the two is then either seen or signalled.
    void rearm();

private:
    std::intptr_t handle_;
};

// Sleeps without using the processor until one of `signals` goes off or
// `timeout` passes (empty: no limit); returns whether one went off. On POSIX
// systems a signal the process handles (a Ctrl+C noted for later) also ends
// the wait, early. A caller asks again for what it waits for after every
// return.
bool waitForSignals(const std::vector<std::intptr_t>& signals,
                    std::optional<std::chrono::milliseconds> timeout);

} // namespace tavrin::platform
