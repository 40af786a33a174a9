#pragma once

#include <string_view>
#include <vector>

// Text split into lines, as the game's files and logs are read.
namespace tavrin::common {

struct Line {
    std::string_view text; // without its end
    std::string_view end;  // "\r\n", "\n", "\r", or empty for a last line without one
};

// The lines of `text` in order: CR LF, a lone LF and a lone CR each end a
// line, as the game reads its files on every system. A last line without an
// end still counts; an empty text has no lines.
inline std::vector<Line> linesOf(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        const std::size_t length = crLf ? 2 : 1;
        lines.push_back({text.substr(0, end), text.substr(end, length)});
        text.remove_prefix(end + length);
    }
    return lines;
}

// The lines of `text` without their ends.
inline std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> texts;
    for (const Line& line : linesOf(text))
        texts.push_back(line.text);
    return texts;
}

} // namespace tavrin::common
