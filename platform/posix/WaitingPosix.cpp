#include "platform/Waiting.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>

namespace tavrin::platform {

bool waitForSignals(const std::vector<std::intptr_t>& signals,
                    std::optional<std::chrono::milliseconds> timeout) {
    std::vector<pollfd> watched;
    watched.reserve(signals.size());
    for (const std::intptr_t signal : signals)
        watched.push_back({static_cast<int>(signal), POLLIN, 0});
    const int limit =
        timeout ? static_cast<int>(std::min<long long>(timeout->count(), INT_MAX)) : -1;
    // An interruption returns rather than waits again: the signal's handler
    // may have noted a request to stop, which the caller looks at.
    return ::poll(watched.data(), watched.size(), limit) > 0;
}

} // namespace tavrin::platform
