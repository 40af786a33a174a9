#pragma once

#include "platform/IoFailure.h"
#include "ui/Boxes.h"

namespace tavrin {

// Runs a handler's file work; an I/O failure shows the default error box and
// stops the handler there. The one place the window catches them.
template <class Work> bool guarded(Boxes& boxes, Work&& work) {
    try {
        work();
        return true;
    } catch (const platform::IoFailure& failure) {
        boxes.showIoFailure(failure);
        return false;
    }
}

} // namespace tavrin
