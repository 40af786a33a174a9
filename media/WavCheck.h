#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Whether a WAV sound can be the greeting, judged on its 44-byte canonical
// header alone.
namespace tavrin::media {

inline constexpr std::size_t kWavHeaderSize = 44;

// The first rule a sound breaks, in the order they are judged.
enum class WavProblem {
    None,
    Stereo,          // any number of channels but one
    WrongSampleRate, // not 22050 Hz
    WrongSampleSize, // not 8 bits per sample
    NotPcm,          // compressed or of another kind
};

struct WavVerdict {
    WavProblem problem = WavProblem::None;
    // What the header says, whatever the problem: a wrong rate or sample size
    // is shown to the user beside the refusal, so they see what the file
    // really holds.
    std::uint32_t sampleRate = 0;
    unsigned bitsPerSample = 0;

    bool accepted() const { return problem == WavProblem::None; }
};

WavVerdict checkWavHeader(std::span<const unsigned char, kWavHeaderSize> header);

// Reads the first 44 bytes of the file and checks them. Throws
// platform::IoFailure when the file cannot be opened or read or is shorter
// than the header.
WavVerdict checkWavFile(const std::string& path);

} // namespace tavrin::media
