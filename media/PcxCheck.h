#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Whether a PCX picture can become the logo texture, judged on its 128-byte
// header alone.
namespace tavrin::media {

inline constexpr std::size_t kPcxHeaderSize = 128;

// The messages a PCX header earns, in the order they are shown (format first,
// then size); empty when the image is accepted. UTF-8 text.
std::vector<std::string> checkPcxHeader(std::span<const unsigned char, kPcxHeaderSize> header);

// Reads the first 128 bytes of the file and checks them. Throws
// platform::IoFailure when the file cannot be opened or read or is shorter
// than the header.
std::vector<std::string> checkPcxFile(const std::string& path);

} // namespace tavrin::media
