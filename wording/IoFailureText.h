#pragma once

#include "platform/IoFailure.h"

#include <string>

namespace tavrin {

// The Spanish text of the default error box: which file, what was being done
// to it and why it failed.
std::string ioFailureText(const platform::IoFailure& failure);

// The reason for a failure of that kind, in Spanish; `systemCode` is shown
// only for a kind no reason names.
std::string reasonText(platform::ErrorKind kind, int systemCode);

} // namespace tavrin
