// Any bytes are handed to libsndfile through the conversion's own reading of
// memory: either they hold no sound (or one longer than a greeting, or more
// than the memory there is), or the greeting made of them is a canonical WAV
// the game takes, its size matching its samples.
#include "media/SoundConversion.h"
#include "media/WavCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavrin::media;
    const GreetingSound greeting =
        greetingFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!greeting.converted()) {
        const bool refused = greeting.problem == SoundProblem::NotASound ||
                             greeting.problem == SoundProblem::TooLong ||
                             greeting.problem == SoundProblem::OutOfMemory;
        if (!refused || !greeting.wav.empty())
            std::abort();
        return 0;
    }
    if (greeting.frames == 0 ||
        greeting.wav.size() != kWavHeaderSize + greeting.frames + greeting.frames % 2)
        std::abort();
    const auto* header = reinterpret_cast<const unsigned char*>(greeting.wav.data());
    if (!checkWavHeader(std::span<const unsigned char, kWavHeaderSize>(header, kWavHeaderSize))
             .accepted())
        std::abort();
    return 0;
}
