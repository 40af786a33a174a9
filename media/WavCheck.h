#pragma once

#include <cstddef>
#include <span>
#include <string>

// Whether a WAV sound can be the greeting, judged on its 44-byte canonical
// header alone.
namespace tavrin::media {

inline constexpr std::size_t kWavHeaderSize = 44;

struct WavVerdict {
    bool accepted = false;
    std::string message;  // the box text; empty when accepted
    std::string memoLine; // "bitrate:22051" / "bps:16"; empty when none
};

WavVerdict checkWavHeader(std::span<const unsigned char, kWavHeaderSize> header);

// Reads the first 44 bytes of the file and checks them. Throws
// platform::IoFailure when the file cannot be opened or read or is shorter
// than the header.
WavVerdict checkWavFile(const std::string& path);

} // namespace tavrin::media
