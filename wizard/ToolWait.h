#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrin {

// The build's wait in the window (build::WaitHooks::waitForEvents): sleeps in
// the event loop until one of `signals` goes off (the tool's end, a name in
// the tool's folder), the user does something or `timeout` passes, and
// handles what came.
void waitForToolOrEvents(const std::vector<std::intptr_t>& signals,
                         std::optional<std::chrono::milliseconds> timeout);

} // namespace tavrin
