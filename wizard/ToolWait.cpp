#include "wizard/ToolWait.h"

#include "desktop/EventWait.h"

namespace tavrin {

void waitForToolOrEvents(const std::vector<std::intptr_t>& signals,
                         std::optional<std::chrono::milliseconds> timeout) {
    desktop::waitForEvents(signals, timeout);
}

} // namespace tavrin
