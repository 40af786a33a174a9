#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Whether a PCX picture can become the logo texture, judged on its 128-byte
// header alone.
namespace tavrin::media {

inline constexpr std::size_t kPcxHeaderSize = 128;

// What can be wrong with a picture: at most one of the format's problems
// (the first five, in the order they are judged) and one of the size's.
enum class PcxProblem {
    NotPcx,
    WrongVersion,
    TwentyFourBit,
    SixteenColours,
    TwoColours,
    NotSquare,
    WrongSize,
};

using PcxProblems = std::vector<PcxProblem>;

// The problems a PCX header has, in the order they are told (format first,
// then size); empty when the image is accepted.
PcxProblems checkPcxHeader(std::span<const unsigned char, kPcxHeaderSize> header);

// Reads the first 128 bytes of the file and checks them. Throws
// platform::IoFailure when the file cannot be opened or read or is shorter
// than the header.
PcxProblems checkPcxFile(const std::string& path);

} // namespace tavrin::media
