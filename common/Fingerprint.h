#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin::common {

// Tells two versions of a file apart: its size and a 64-bit FNV-1a digest.
struct Fingerprint {
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    bool operator==(const Fingerprint&) const = default;
};

inline Fingerprint fingerprintOf(std::string_view bytes) {
    std::uint64_t digest = 0xcbf29ce484222325ull;
    for (const char byte : bytes) {
        digest ^= static_cast<unsigned char>(byte);
        digest *= 0x100000001b3ull;
    }
    return {bytes.size(), digest};
}

} // namespace tavrin::common
