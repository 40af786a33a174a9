#pragma once

#include "build/ToolLog.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace tavrin::cli {

// The elapsed time and the tool's latest line, on one line of the terminal
// while the tool runs; nothing when standard error goes elsewhere (a log, a
// pipe). The tool's log is looked at once a second.
class ProgressLine {
public:
    ProgressLine(std::string name, std::string toolFolder, bool shown);
    ~ProgressLine() { finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void update();
    // The line wiped, for the words that follow.
    void finish();

private:
    std::string name_;
    std::string toolFolder_;
    bool shown_;
    build::ToolLogMark mark_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    long shownSeconds_ = -1;
    std::size_t width_ = 0;
};

} // namespace tavrin::cli
