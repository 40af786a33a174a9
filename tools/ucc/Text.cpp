#include "tools/ucc/Text.h"

#include "platform/File.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace tavrin::ucc {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

std::string formatSeconds(double seconds) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f s", seconds);
    return text.data();
}

std::string stemOf(std::string_view path) {
    const auto slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    return std::string(path.substr(0, path.rfind('.')));
}

std::string readWholeFile(const std::string& path) {
    platform::InputFile file(path);
    std::string bytes;
    std::array<char, 1 << 14> buffer{};
    while (const std::size_t got = file.readSome(buffer.data(), buffer.size()))
        bytes.append(buffer.data(), got);
    return bytes;
}

} // namespace tavrin::ucc
