#pragma once

#include "build/ServerLines.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// One table of configurations for the server's two lines, filled from more
// than one file: each row is a configuration as it stands, and what adding
// the lines of "milogo" (replacing the logos in `replacing`) must make of it.
namespace tavrin::testing {

struct ServerLinesCase {
    const char* title;
    std::string before;
    std::vector<std::string> replacing;
    build::ServerLinesText::Result result;
    std::string after; // Changed only: the file as it must be
};

inline void PrintTo(const ServerLinesCase& row, std::ostream* out) {
    *out << row.title;
}

class ServerLinesTable : public ::testing::TestWithParam<ServerLinesCase> {};

} // namespace tavrin::testing
