#pragma once

#include "platform/IoFailure.h"

namespace tavrin::platform::posix {

// The kind of failure a system error number stands for.
ErrorKind errorKindOf(int error);

// The failure of `operation` on `file` that the system reported as `error`.
IoFailure failureOf(IoFailure::Operation operation, const std::string& file, int error);

} // namespace tavrin::platform::posix
