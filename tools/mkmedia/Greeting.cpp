/*
 * Adds five overlapping, decaying tones into one floating-point wave, then turns it into unsigned
 * bytes centred on 128. The gain needs the peak of the whole wave, so summing, peak search and
 * quantising run as three separate passes. The fades multiply that gain sample by sample.
 */
#include "tools/mkmedia/Greeting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrin::mkmedia {

namespace {

struct Note {
    double start;
    double frequency;
};

// G4, C5, E5, G5, C6: a major chord climbing into its octave.
constexpr Note kNotes[] = {
    {0.00, 392.00}, {0.11, 523.25}, {0.22, 659.26}, {0.33, 783.99}, {0.44, 1046.50},
};

// A struck bell: a quick attack, a long ring, upper partials that die first.
double bell(double t, double frequency) {
    // A note that has not started adds nothing; the decay below would grow for negative times.
    if (t < 0)
        return 0;
    const double attack = std::min(t / 0.005, 1.0);
    const double phase = 2 * std::numbers::pi * frequency * t;
    const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) * std::exp(-t * 6) +
                        0.12 * std::sin(3 * phase) * std::exp(-t * 10);
    return attack * std::exp(-t * 2.8) * tone;
}

} // namespace

std::vector<std::uint8_t> synthesizeGreeting(double seconds) {
    const auto count = static_cast<std::size_t>(std::lround(seconds * kGreetingRate));
    std::vector<double> wave(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kGreetingRate;
        for (const Note& note : kNotes)
            wave[i] += bell(t - note.start, note.frequency);
    }
    double peak = 0;
    for (double v : wave)
        peak = std::max(peak, std::abs(v));

    const double fadeIn = 0.015, fadeOut = 0.35;
    std::vector<std::uint8_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kGreetingRate;
        const double rest = seconds - t;
        // Before fading, the loudest point lands at 0.85 of 127, about 108 steps from 128. A wave
        // of zeros divides by 1.
        double gain = 0.85 / (peak > 0 ? peak : 1);
        if (t < fadeIn)
            gain *= t / fadeIn;
        // Half a cosine: 0.175 s before the end the factor is 0.5, at the end 0.
        if (rest < fadeOut)
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(rest, 0.0) / fadeOut);
        samples[i] = static_cast<std::uint8_t>(
            std::clamp(128 + std::lround(127 * gain * wave[i]), 0L, 255L));
    }
    return samples;
}

} // namespace tavrin::mkmedia
