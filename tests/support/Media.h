#pragma once

#include <cstdint>
#include <string>

// Pictures and sounds for the tests, made by the demo media's own encoders.
namespace tavrin::testing {

// A PCX picture of `width` x `height` in a pattern of many colours, stored
// with `bitsPerPixel` in `planes` planes (8 in 3 is a true-colour picture).
std::string pcxBytes(int width, int height, int bitsPerPixel = 8, int planes = 1);

// What a test wave file says of itself; the defaults are what the game takes.
struct WavShape {
    int rate = 22050;
    int channels = 1;
    int bitsPerSample = 8;
    int format = 1; // 1: PCM
    int samples = 2205;
};

// A wave file of `shape`: a square tone, or silence when not 8-bit.
std::string wavBytes(const WavShape& shape = {});

// `jpeg` with its baseline frame header made to declare `width` x `height`,
// whatever its data holds; empty when it has no such header.
std::string withJpegDimensions(std::string jpeg, std::uint16_t width, std::uint16_t height);

// `jpeg` with its baseline frame header made to declare samples of `bits`
// bits; empty when it has no such header.
std::string withJpegPrecision(std::string jpeg, std::uint8_t bits);

// The start of a Windows program file: "MZ", the little-endian offset at 0x3C,
// then `signature` at that offset (written over the header when it points
// inside it), followed by a little padding.
std::string windowsProgramBytes(std::uint32_t offset, const std::string& signature);

// The start of a Linux program (an ELF header, then padding) of class
// `elfClass` (1: 32-bit, 2: 64-bit), byte order `byteOrder` (1: little
// endian), file type `type` (2: executable) and machine `machine` (3: x86,
// 62: x86-64, 40: ARM, 183: ARM64), fields in the header's byte order.
std::string elfProgramBytes(unsigned char elfClass, std::uint16_t machine, std::uint16_t type = 2,
                            unsigned char byteOrder = 1);

} // namespace tavrin::testing
