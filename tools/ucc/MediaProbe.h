#pragma once

#include <optional>
#include <string>

// What the importers of the game tool need to know of a picture or a sound
// before they take it.
namespace tavrin::ucc {

struct PcxProbe {
    enum class Verdict {
        Missing,     // no such file, or it cannot be read
        NotPcx,      // too short for a header, or not ZSoft's
        NotPaletted, // anything but 8 bits in one plane
        BadSize,     // width or height not a power of two
        Good,
    };
    Verdict verdict = Verdict::Missing;
    int bitsPerPixel = 0;
    int planes = 0;
    long width = 0;
    long height = 0;
};

PcxProbe probePcx(const std::string& path);

struct WavProbe {
    enum class Verdict { Missing, NotWave, Good };
    Verdict verdict = Verdict::Missing;
    // The playing time, when the format and data chunks give it.
    std::optional<double> seconds;
};

WavProbe probeWav(const std::string& path);

} // namespace tavrin::ucc
