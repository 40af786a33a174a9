#pragma once

#include <string>

namespace tavrin::game {

// Whether the file at `path` (as the program writes paths) is a Windows
// program: "MZ" at its start, and at the offset stored at 0x3C the signature
// "PE\0\0". A file that cannot be read is not one.
bool isWindowsProgram(const std::string& path);

} // namespace tavrin::game
