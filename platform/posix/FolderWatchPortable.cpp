#include "platform/Waiting.h"

namespace tavrin::platform {

// POSIX has no way to watch a folder: the waits look at it on their own.
FolderWatch::FolderWatch(const std::string&) : handle_(-1) {}

FolderWatch::~FolderWatch() = default;

std::optional<std::intptr_t> FolderWatch::signal() const {
    return std::nullopt;
}

void FolderWatch::rearm() {}

} // namespace tavrin::platform
