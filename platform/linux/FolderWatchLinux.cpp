#include "platform/FileSystem.h"
#include "platform/Waiting.h"

#include <array>
#include <sys/inotify.h>
#include <unistd.h>

namespace tavrin::platform {

// Only names that appear matter: a file the tool keeps writing (its log)
// never wakes the wait.
FolderWatch::FolderWatch(const std::string& folder)
    : handle_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (handle_ < 0)
        return;
    const std::string native = resolvePath(folder);
    if (::inotify_add_watch(static_cast<int>(handle_), native.c_str(),
                            IN_CREATE | IN_MOVED_TO | IN_ONLYDIR) < 0) {
        ::close(static_cast<int>(handle_));
        handle_ = -1;
    }
}

FolderWatch::~FolderWatch() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

std::optional<std::intptr_t> FolderWatch::signal() const {
    if (handle_ < 0)
        return std::nullopt;
    return handle_;
}

void FolderWatch::rearm() {
    if (handle_ < 0)
        return;
    alignas(inotify_event) std::array<char, 4096> events{};
    while (::read(static_cast<int>(handle_), events.data(), events.size()) > 0) {
    }
}

} // namespace tavrin::platform
