#include "build/OwnedNames.h"

#include "common/Ascii.h"
#include "game/GamePaths.h"

#include <algorithm>

namespace tavrin::build {

namespace {

using common::equalsIgnoringCase;
using common::startsWithIgnoringCase;

constexpr std::string_view kFreshExtension = ".tavrin-nuevo";

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

} // namespace

bool isPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return isSeparator(c) || c == ':' || static_cast<unsigned char>(c) < 32;
    });
}

bool isConfigurationName(std::string_view name) {
    return equalsIgnoringCase(name, game::kConfiguration);
}

bool isBackupNameOf(std::string_view name, std::string_view live) {
    if (!isPlainName(name) || !isPlainName(live))
        return false;
    const auto dot = live.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? live : live.substr(0, dot);
    const std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : live.substr(dot);
    const std::string prefix = std::string(stem) + "-copia";
    return name.size() >= prefix.size() + extension.size() &&
           startsWithIgnoringCase(name, prefix) && endsWithIgnoringCase(name, extension);
}

bool isFreshNameOf(std::string_view name, std::string_view live) {
    if (!isPlainName(name) || !isPlainName(live) || !endsWithIgnoringCase(name, kFreshExtension))
        return false;
    const std::string_view stem = name.substr(0, name.size() - kFreshExtension.size());
    if (equalsIgnoringCase(stem, live))
        return true;
    // LIVE-N: a number of one digit or more after the dash.
    if (stem.size() < live.size() + 2 || !startsWithIgnoringCase(stem, live) ||
        stem[live.size()] != '-')
        return false;
    const std::string_view number = stem.substr(live.size() + 1);
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view lastEntryOf(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderPartOf(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool hasDotEntry(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            const std::string_view entry = path.substr(start, i - start);
            if (entry == "." || entry == "..")
                return true;
            start = i + 1;
        }
    }
    return false;
}

} // namespace tavrin::build
