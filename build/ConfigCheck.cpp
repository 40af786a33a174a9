#include "build/ConfigCheck.h"

#include <algorithm>
#include <cctype>

namespace tavrin::build {

namespace {

bool looksLikeUtf16(std::string_view bytes) {
    if (bytes.size() >= 2 &&
        ((bytes[0] == '\xff' && bytes[1] == '\xfe') || (bytes[0] == '\xfe' && bytes[1] == '\xff')))
        return true;
    // Without a byte-order mark: text in UTF-16 has a zero in every other byte.
    const std::string_view start = bytes.substr(0, 256);
    const auto zeros = std::count(start.begin(), start.end(), '\0');
    return start.size() >= 8 && zeros * 3 >= static_cast<long>(start.size());
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Calls `line` with each line as the patch reads it: ended by CR, CR LF, or
// (when `lineFeeds`) by a lone LF too.
template <class Each> bool anyLine(std::string_view text, bool lineFeeds, Each&& line) {
    while (!text.empty()) {
        std::size_t end = text.find_first_of(lineFeeds ? "\r\n" : "\r");
        const std::string_view current = text.substr(0, end);
        if (line(current))
            return true;
        if (end == std::string_view::npos)
            break;
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        text.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

ConfigurationCheck checkConfiguration(std::string_view bytes) {
    ConfigurationCheck check;
    if (looksLikeUtf16(bytes)) {
        check.problem = ConfigurationCheck::Problem::Utf16;
        return check;
    }
    const std::size_t end = bytes.find('\x1a');
    const std::string_view read = bytes.substr(0, end);
    const auto exact = [](std::string_view line) { return line == kAnchorLine; };
    if (anyLine(read, false, exact))
        return check;
    if (anyLine(read, true, exact)) {
        check.problem = ConfigurationCheck::Problem::LineFeedsOnly;
        return check;
    }
    if (end != std::string_view::npos && anyLine(bytes.substr(end + 1), true, exact)) {
        check.problem = ConfigurationCheck::Problem::AnchorAfterEnd;
        return check;
    }
    if (anyLine(read, true, [&check](std::string_view line) {
            const std::string_view core = trimmed(line);
            if (!sameIgnoringCase(core, kAnchorLine) &&
                !sameIgnoringCase(trimmed(core.substr(0, core.find('='))), "EditPackages"))
                return false;
            if (!sameIgnoringCase(core, kAnchorLine)) {
                // EditPackages = UTBrowser, with blanks around the sign.
                const auto sign = core.find('=');
                if (sign == std::string_view::npos ||
                    !sameIgnoringCase(trimmed(core.substr(sign + 1)), "UTBrowser"))
                    return false;
            }
            check.seen = std::string(line);
            return true;
        })) {
        check.problem = ConfigurationCheck::Problem::NearMatch;
        return check;
    }
    check.problem = ConfigurationCheck::Problem::NoAnchor;
    return check;
}

} // namespace tavrin::build
