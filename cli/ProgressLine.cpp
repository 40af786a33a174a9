#include "cli/ProgressLine.h"

#include "wording/CommandLineText.h"

#include <algorithm>
#include <iostream>

namespace tavrin::cli {

ProgressLine::ProgressLine(std::string name, std::string toolFolder, bool shown)
    : name_(std::move(name)), toolFolder_(std::move(toolFolder)), shown_(shown) {
    if (shown_)
        mark_ = build::markToolLog(toolFolder_);
}

void ProgressLine::update() {
    if (!shown_)
        return;
    const auto now = std::chrono::steady_clock::now();
    const long seconds =
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - start_).count());
    if (seconds == shownSeconds_)
        return;
    shownSeconds_ = seconds;
    const std::string text = progressText(
        name_, seconds, build::toolCurrentLine(toolFolder_, mark_).value_or(std::string()));
    std::cerr << '\r' << text;
    if (text.size() < width_)
        std::cerr << std::string(width_ - text.size(), ' ');
    std::cerr << std::flush;
    width_ = std::max(width_, text.size());
}

void ProgressLine::finish() {
    if (width_ == 0)
        return;
    std::cerr << '\r' << std::string(width_, ' ') << '\r' << std::flush;
    width_ = 0;
}

} // namespace tavrin::cli
