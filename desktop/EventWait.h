#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavrin::desktop {

// Sleeps in the event loop until something happens: an event for the
// windows, one of `signals` going off (as platform/Waiting.h has them), or
// `timeout` passing (empty: no limit); then handles what came and returns.
// Nothing wakes the process while nothing happens.
void waitForEvents(const std::vector<std::intptr_t>& signals,
                   std::optional<std::chrono::milliseconds> timeout);

} // namespace tavrin::desktop
