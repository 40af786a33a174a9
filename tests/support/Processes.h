#pragma once

#ifndef _WIN32
#include <sys/types.h>
#include <vector>

namespace tavrin::testing {

// The processes `parent` has started, by their ids, read from /proc.
std::vector<pid_t> childrenOf(pid_t parent);

} // namespace tavrin::testing
#endif
