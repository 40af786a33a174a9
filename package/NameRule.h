#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which of a package name's own rules a name breaks, so that a refusal can
// say which: the name becomes a folder, a file and a class qualifier, and
// isValidPackageName() and isReservedPackageName() judge it as a whole.
namespace tavrin::package {

enum class NameRule {
    None,
    Blank,        // nothing but blanks
    Characters,   // something besides ASCII letters, digits and _ (disallowedCharacters())
    FirstIsDigit, // begins with a digit
    TooLong,      // more than kMaxPackageNameLength characters
    GameFolder,   // one of the game's folders (System, Maps...), in any case
    Device,       // a name Windows keeps for a device (NUL, COM1...), in any case
};

inline constexpr std::size_t kMaxPackageNameLength = 63;

// The first rule `name` breaks, in the order above; None exactly when the
// name is valid and not reserved.
NameRule brokenNameRule(std::string_view name);

// The characters of `name` a package name cannot have, each once, in the
// order they first come: one UTF-8 sequence each (a stray byte on its own).
std::vector<std::string> disallowedCharacters(std::string_view name);

} // namespace tavrin::package
