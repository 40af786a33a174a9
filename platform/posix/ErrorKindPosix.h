#pragma once

#include "platform/IoFailure.h"

namespace tavrin::platform::posix {

// The kind of failure a system error number stands for.
ErrorKind errorKindOf(int error);

// The failure of `operation` on `file` that the system reported as `error`.
IoFailure failureOf(IoFailure::Operation operation, const std::string& file, int error);

// Opens `native` for writing without following a link at its last
// component: created when missing (`exclusive`: only then), and otherwise
// only a regular file, or a device when `device` allows it; neither emptied
// nor blocked on (a FIFO). `access` is O_WRONLY or O_RDWR. Returns the
// descriptor, or -1 with `kind` set, which is UnexpectedLink for a link or a
// special file.
int openOwnFile(const std::string& native, int access, bool exclusive, bool device, ErrorKind& kind,
                int& error);

} // namespace tavrin::platform::posix
