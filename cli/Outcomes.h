#pragma once

#include "build/BuildRun.h"
#include "build/Redirect.h"
#include "build/ServerLines.h"
#include "job/LogoJob.h"

#include <optional>
#include <string>

// What tavrin-cli makes of the job's outcomes: the exit code a script gets
// and the words the person reads, on standard error.
namespace tavrin::cli {

// A message for the person, on standard error; nothing for an empty one.
void say(const std::string& message);

// The exit code of a run ended by the stop signal received.
int stoppedBySignal();
// A stop before anything of the package was made, told: nothing to put back.
int stoppedEarly();
// A medium that is not there, told: the step's own message, then the path
// and what stands there.
int mediumMissing(package::PrepareProblem problem, const std::string& path);
// No configuration chosen for the server's lines, told unless `told` says the
// question's answer told it already.
int refusedChoice(const job::ConfigurationChoice& choice, const std::string& name,
                  std::optional<int> told);

int exitCodeOf(build::BuildOutcome::Result result);
int exitCodeOf(build::ServerLinesOutcome::Result result);
int exitCodeOf(build::RedirectOutcome::Result result);
int exitCodeOf(const job::CheckResult& check);

// Why the package step refused: its own message and, for a name, the rule
// the name breaks on the line below it, before the rest of the message.
std::string prepareRefusalText(const job::LogoJob& job, const job::Preparation& preparation);

// What the check found wrong, in words; nothing for Ready.
std::string checkRefusalText(const job::LogoJob& job, const job::CheckResult& check);

} // namespace tavrin::cli
