#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace tavrin::desktop {

// Sleeps in the event loop until something happens: an event for the
// windows, `endSignal` going off (what platform::Process::endSignal gives),
// or `timeout` passing (empty: no limit); then handles what came and
// returns. Nothing wakes the process while nothing happens.
void waitForEvents(std::intptr_t endSignal, std::optional<std::chrono::milliseconds> timeout);

} // namespace tavrin::desktop
