#include "package/NameRule.h"

#include "common/Ascii.h"
#include "package/Workspace.h"

#include <algorithm>

namespace tavrin::package {

namespace {

bool allowed(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The length of the UTF-8 sequence `lead` begins; 1 for a byte that begins
// none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

bool isDevice(std::string_view name) {
    static constexpr std::string_view kDevices[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
        "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    return std::any_of(std::begin(kDevices), std::end(kDevices), [name](std::string_view device) {
        return common::equalsIgnoringCase(name, device);
    });
}

} // namespace

std::vector<std::string> disallowedCharacters(std::string_view name) {
    std::vector<std::string> found;
    for (std::size_t at = 0; at < name.size();) {
        std::size_t length = 1;
        if (!allowed(name[at])) {
            length = sequenceLength(static_cast<unsigned char>(name[at]));
            // A sequence cut short, or with a byte that does not go on one,
            // is a stray byte.
            for (std::size_t next = 1; next < length; ++next) {
                if (at + next >= name.size() ||
                    (static_cast<unsigned char>(name[at + next]) & 0xC0) != 0x80) {
                    length = 1;
                    break;
                }
            }
            const std::string character(name.substr(at, length));
            if (std::find(found.begin(), found.end(), character) == found.end())
                found.push_back(character);
        }
        at += length;
    }
    return found;
}

NameRule brokenNameRule(std::string_view name) {
    if (std::all_of(name.begin(), name.end(), blank))
        return NameRule::Blank;
    if (!std::all_of(name.begin(), name.end(), allowed))
        return NameRule::Characters;
    if (name.front() >= '0' && name.front() <= '9')
        return NameRule::FirstIsDigit;
    if (name.size() > kMaxPackageNameLength)
        return NameRule::TooLong;
    if (isReservedPackageName(name))
        return isDevice(name) ? NameRule::Device : NameRule::GameFolder;
    return NameRule::None;
}

} // namespace tavrin::package
