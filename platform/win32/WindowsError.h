#pragma once

#include "platform/IoFailure.h"

namespace tavrin::platform::win32 {

// What a Windows error code (the value of GetLastError()) means to the
// program: its kind, and the C runtime's error number for it, which is what a
// failure carries as its system code on every system.
struct WindowsError {
    ErrorKind kind;
    int systemCode;
};

WindowsError meaningOf(unsigned long code);

} // namespace tavrin::platform::win32
