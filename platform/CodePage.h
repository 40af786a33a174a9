#pragma once

#include <string>
#include <string_view>

// Text in the system's 8-bit code page: the one in which the game's tool, a
// program of the 8-bit days, reads its configuration and its sources. The
// program's own text is UTF-8; where the system's 8-bit text is UTF-8 too
// (Linux), nothing changes. A character the code page lacks becomes "?".
namespace tavrin::platform {

std::string toSystemCodePage(std::string_view utf8);
std::string fromSystemCodePage(std::string_view text);

} // namespace tavrin::platform
