#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::mkmedia {

// The bytes of a canonical 44-byte-header RIFF/WAVE file of 8-bit unsigned
// mono PCM samples at `rate` samples per second.
std::string encodeWav(const std::vector<std::uint8_t>& samples, int rate);

} // namespace tavrin::mkmedia
