#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavrin::mkmedia {

// What the "fmt " chunk says. The game wants 8-bit mono PCM (format 1) at
// 22050 samples per second; the other values make the files a wizard has to
// turn away.
struct WavFormat {
    int rate = 22050;
    int channels = 1;
    int bitsPerSample = 8;
    int formatTag = 1;
};

// The bytes of a canonical 44-byte-header RIFF/WAVE file of `format` whose
// data chunk holds `data` as it is.
std::string encodeWav(const std::vector<std::uint8_t>& data, const WavFormat& format);

// The same for 8-bit unsigned mono PCM samples at `rate` samples per second.
std::string encodeWav(const std::vector<std::uint8_t>& samples, int rate);

} // namespace tavrin::mkmedia
