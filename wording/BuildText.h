#pragma once

#include "build/BuildRun.h"
#include "platform/IoFailure.h"
#include "wording/Retry.h"

#include <optional>
#include <string>
#include <vector>

namespace tavrin {

// What "Compilar" tells the user of a build of the package `name`, in order:
// what the recovery before it settled, when worth telling, then why it
// failed. Each message is one box. A file that could not be read or written
// is told by the default error box instead (`ioFailure`). Nothing for a build
// that worked or that the user stopped. `retry`: what the user does to try
// again, as the front-end offers it.
struct BuildReport {
    std::vector<std::string> messages;
    std::optional<platform::IoFailure> ioFailure;
};

BuildReport buildReport(const build::BuildOutcome& outcome, const std::string& name,
                        Retry retry = Retry::CompileButton);

// The tool made the package `compiled` in its own folder and it could not be
// moved to `target` in the System folder, for `reason`.
std::string packageNotMovedText(const std::string& compiled, const std::string& target,
                                platform::ErrorKind reason);

} // namespace tavrin
