#pragma once

#include <string>
#include <string_view>
#include <vector>

// The little text handling the tool shares. The game compares names without
// regard to case, in plain ASCII.
namespace tavrin::ucc {

bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
std::string_view trimBlanks(std::string_view text);

// 'text', the way the messages show names.
std::string quoted(std::string_view text);

// "1.50 s".
std::string formatSeconds(double seconds);

// Lines split at CR LF, a lone LF or a lone CR, without their ends. A last line
// without an end still counts; an empty text has no lines.
std::vector<std::string_view> splitLines(std::string_view text);

// The whole file; throws platform::IoFailure when it cannot be read.
std::string readWholeFile(const std::string& path);

} // namespace tavrin::ucc
