#pragma once

// The few services that Linux offers better calls for than POSIX does. Each is
// implemented once with Linux's calls (platform/linux/) and once with portable
// POSIX ones (PortableCalls.cpp); the build picks one for the system.

#include <string>
#include <sys/types.h>

namespace tavrin::platform::posix {

// Renames `from` (a native path) to `to` only when nothing is there; false
// with errno set otherwise.
bool renameNoReplace(const std::string& from, const std::string& to);

// The portable way to do it: a hard link, which fails when the target exists,
// then the old name removed. A folder, which cannot be linked, is renamed
// after a check that leaves a short window open.
bool renameByLinking(const std::string& from, const std::string& to);

// Starts `program` (a native path) with `argv` in `directory`, in a process
// group of its own so that it can be ended with everything it starts, and
// with its standard input at end of file. Returns the child's id, or -1 with
// errno set when the program cannot be started there.
pid_t spawnInOwnGroup(const std::string& program, char* const argv[], const std::string& directory);

// A descriptor that becomes readable when the child `pid` ends, so that a
// wait sleeps until then; -1 where the system has none, and the wait polls.
int endOfProcessDescriptor(pid_t pid);

// The native path of the running executable; empty where the system cannot
// tell.
std::string runningExecutable();

} // namespace tavrin::platform::posix
