#include "wizard/ToolWait.h"

#include "desktop/EventWait.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>

namespace tavrin {

bool waitForToolOrEvents(build::Tool& tool, std::optional<std::chrono::milliseconds> timeout) {
    if (const std::optional<std::intptr_t> endSignal = tool.endSignal()) {
        desktop::waitForEvents(*endSignal, timeout);
        return tool.hasEnded();
    }
    constexpr std::chrono::milliseconds kSlice(15);
    const bool ended = tool.waitForEnd(std::min(timeout.value_or(kSlice), kSlice));
    QCoreApplication::processEvents();
    return ended;
}

} // namespace tavrin
