#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// Little-endian unsigned fields of a fixed-size file header, assembled byte by
// byte so the result is the same on any host and no misaligned or aliased
// access is ever made. The offset is a template argument so that a field that
// would run past the header is a compile error, not a stray read.
namespace tavrin::common {

template <std::size_t Offset, std::size_t Size>
constexpr std::uint8_t byteAt(std::span<const unsigned char, Size> header) {
    static_assert(Offset + 1 <= Size, "field outside the header");
    return header[Offset];
}

template <std::size_t Offset, std::size_t Size>
constexpr std::uint16_t uint16At(std::span<const unsigned char, Size> header) {
    static_assert(Offset + 2 <= Size, "field outside the header");
    return static_cast<std::uint16_t>(header[Offset] | (header[Offset + 1] << 8));
}

template <std::size_t Offset, std::size_t Size>
constexpr std::uint32_t uint32At(std::span<const unsigned char, Size> header) {
    static_assert(Offset + 4 <= Size, "field outside the header");
    return static_cast<std::uint32_t>(header[Offset]) |
           static_cast<std::uint32_t>(header[Offset + 1]) << 8 |
           static_cast<std::uint32_t>(header[Offset + 2]) << 16 |
           static_cast<std::uint32_t>(header[Offset + 3]) << 24;
}

// The same at an offset known only when the program runs, for headers whose
// length varies; the caller makes sure the field lies inside `bytes`.
inline std::uint16_t uint16At(std::span<const unsigned char> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

} // namespace tavrin::common
