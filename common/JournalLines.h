#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The program's journals are lines of "key value", each written whole with
// its LF before what it announces is done: a last line without its end was
// cut short by a crash and says nothing.
namespace tavrin::common {

// The complete lines of a journal's text, without their ends.
inline std::vector<std::string_view> completeLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

// The value of a "key value" line, or nothing when the line is another's.
inline std::optional<std::string_view> keyedValue(std::string_view line, std::string_view key) {
    if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ' ')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

} // namespace tavrin::common
