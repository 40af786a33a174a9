#include "build/ConfigCheck.h"

#include "common/Ascii.h"
#include "common/Lines.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace tavrin::build {

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xef\xbb\xbf";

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

// Whether `line` holds for a line of `text`, split as the patch reads it.
template <class Each> bool anyLine(std::string_view text, Each&& line) {
    const std::vector<std::string_view> lines = common::splitLines(text);
    return std::any_of(lines.begin(), lines.end(), line);
}

} // namespace

ConfigurationCheck checkConfiguration(std::string_view bytes) {
    ConfigurationCheck check;
    if (looksLikeUtf16(bytes)) {
        check.problem = ConfigurationCheck::Problem::Utf16;
        return check;
    }
    const std::size_t end = bytes.find(kEndOfText);
    const std::string_view read = bytes.substr(0, end);
    const auto exact = [](std::string_view line) { return line == kAnchorLine; };
    if (anyLine(read, exact))
        return check;
    if (read.starts_with(kUtf8ByteOrderMark) &&
        checkConfiguration(bytes.substr(kUtf8ByteOrderMark.size())).problem ==
            ConfigurationCheck::Problem::None) {
        check.problem = ConfigurationCheck::Problem::ByteOrderMark;
        return check;
    }
    if (end != std::string_view::npos && anyLine(bytes.substr(end + 1), exact)) {
        check.problem = ConfigurationCheck::Problem::AnchorAfterEnd;
        return check;
    }
    if (anyLine(read, [&check](std::string_view line) {
            const std::string_view core = trimmed(line);
            if (!common::equalsIgnoringCase(core, kAnchorLine) &&
                !common::equalsIgnoringCase(trimmed(core.substr(0, core.find('='))),
                                            kEditPackagesKey))
                return false;
            if (!common::equalsIgnoringCase(core, kAnchorLine)) {
                // EditPackages = UTBrowser, with blanks around the sign.
                const auto sign = core.find('=');
                if (sign == std::string_view::npos ||
                    !common::equalsIgnoringCase(trimmed(core.substr(sign + 1)),
                                                kAnchorLine.substr(kEditPackages.size())))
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
