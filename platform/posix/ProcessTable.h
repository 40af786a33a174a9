#pragma once

#include "platform/RunningPrograms.h"

#include <optional>
#include <string>
#include <vector>

// The process table as Linux shows it under /proc, from a root of the
// caller's choice so that a made-up table can stand in for the system's.
namespace tavrin::platform::posix {

// processesInFolder() read from `procRoot`; `folder` is a native path.
std::vector<ProcessInFolder> processesInFolderUnder(const std::string& procRoot,
                                                    const std::string& folder);

// runningPrograms() read from `procRoot`.
std::vector<RunningProgram> runningProgramsUnder(const std::string& procRoot);

// wineProgramFile() with the process's environment read from `procRoot`.
std::string wineProgramFileUnder(const std::string& procRoot, const RunningProgram& process,
                                 const std::string& named);

// The parent of process `id` as `procRoot` tells it; empty when it has ended.
std::optional<long long> parentProcessId(const std::string& procRoot, long long id);

// Whether the native path `path` is `folder` or lies below it.
bool liesUnder(const std::string& path, const std::string& folder);

} // namespace tavrin::platform::posix
