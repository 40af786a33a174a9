#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// Whether a WAV sound can be the greeting, judged on its 44-byte canonical
// header alone.
namespace tavrin::media {

inline constexpr std::size_t kWavHeaderSize = 44;

// What kind of sound a file's first bytes say it holds.
enum class SoundKind {
    Wav,   // RIFF, WAVE
    Flac,  // fLaC
    Ogg,   // OggS (Vorbis, Opus)
    Mp3,   // an ID3 tag or an MPEG audio frame header
    Aiff,  // FORM, AIFF or AIFC
    Other, // another kind of sound libsndfile reads (AU, CAF, RF64, W64, VOC...)
    None,  // nothing a sound begins with
};

// The kind `head`, a file's first bytes (12 are enough), begins with.
SoundKind soundKindOf(std::span<const unsigned char> head);

// The first rule a sound breaks, in the order they are judged.
enum class WavProblem {
    None,
    NotWav,          // not a RIFF WAVE file at all (see `kind`)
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
    // What the file begins with: a sound of another kind is offered for
    // conversion in words of its own, not refused as a WAV.
    SoundKind kind = SoundKind::Wav;

    bool accepted() const { return problem == WavProblem::None; }
};

WavVerdict checkWavHeader(std::span<const unsigned char, kWavHeaderSize> header);

// Reads the first 44 bytes of the file and checks them. Throws
// platform::IoFailure when the file cannot be opened or read or is shorter
// than the header.
WavVerdict checkWavFile(const std::string& path);

} // namespace tavrin::media
