#pragma once

#include <string>
#include <vector>

// tavrin-cli: the wizard's steps 1 to 4 from a command line, on the same core
// and in the same words; returns the exit code (cli/ExitCodes.h).
namespace tavrin::cli {

// `arguments` without the program's own name.
int run(const std::vector<std::string>& arguments);

} // namespace tavrin::cli
