#pragma once

#include <cstdint>
#include <vector>

// The demo greeting: a rising bell arpeggio, faded in and out, as 8-bit
// unsigned mono samples, the only sound form the wizard accepts.
namespace tavrin::mkmedia {

inline constexpr int kGreetingRate = 22050;

std::vector<std::uint8_t> synthesizeGreeting(double seconds);

} // namespace tavrin::mkmedia
