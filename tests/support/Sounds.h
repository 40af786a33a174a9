#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sounds written by libsndfile itself, in any form it writes, for the sound
// conversion's tests and bench.
namespace tavrin::testing {

// What a tone file holds: `format` is libsndfile's SF_FORMAT_* major and
// subtype; every channel carries the same sine.
struct ToneShape {
    int format = 0;
    int rate = 44100;
    int channels = 1;
    double seconds = 0.5;
    double frequency = 1000.0;
    double amplitude = 0.5;
};

// Writes the tone to `path`; whether libsndfile could.
bool writeTone(const std::string& path, const ToneShape& shape);

// Writes a long sound block by block, as a bench's hours must be: the tone
// for its first second, silence for the rest of `shape.seconds`, which a
// compressed format keeps small. Whether libsndfile could.
bool writeMostlySilence(const std::string& path, const ToneShape& shape);

// The bytes of a sound libsndfile wrote in `shape`, by writeTone or, when
// `mostlySilence`, by writeMostlySilence; empty when it could not.
std::string soundBytes(const ToneShape& shape, bool mostlySilence = false);

// A FLAC whose STREAMINFO claims `frames` frames (36 bits at most), whatever
// its frames hold; empty when `flac` is none.
std::string withFlacFrames(std::string flac, std::uint64_t frames);

// An Ogg whose last page claims the stream ends at sample `position`, its
// CRC made again: the length libsndfile reads from it.
std::string withOggEnd(std::string ogg, std::uint64_t position);

// The samples of an 8-bit unsigned mono WAV written as the game takes it:
// the bytes after the 44-byte header, `frames` of them.
std::vector<int> greetingSamples(const std::string& wav, std::size_t frames);

// The frequency of the tone in `samples` (centred on `centre`) at `rate`,
// measured between its first and last rising zero crossing.
double toneFrequency(const std::vector<int>& samples, double centre, double rate);

} // namespace tavrin::testing
