#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// The game compares names without regard to case, and only ASCII letters fold;
// names in other code pages compare byte for byte, as on the game's system.
namespace tavrin::ucc {

inline char foldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldCase(x) == foldCase(y);
           });
}

inline bool startsWithName(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameName(text.substr(0, prefix.size()), prefix);
}

inline bool endsWithName(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           sameName(text.substr(text.size() - suffix.size()), suffix);
}

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tavrin::ucc
