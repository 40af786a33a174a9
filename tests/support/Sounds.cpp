#include "tests/support/Sounds.h"

#include "platform/File.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sndfile.h>
#include <string_view>

namespace tavrin::testing {

namespace {

// The tone of `shape` for its first `toneFrames` frames, silence after them,
// written a block at a time so that an hour costs no more memory than a second.
bool writeShape(const std::string& path, const ToneShape& shape, std::size_t toneFrames) {
    SF_INFO info{};
    info.samplerate = shape.rate;
    info.channels = shape.channels;
    info.format = shape.format;
    SNDFILE* sound = sf_open(path.c_str(), SFM_WRITE, &info);
    if (sound == nullptr)
        return false;
    const auto frames = static_cast<std::size_t>(std::llround(shape.seconds * shape.rate));
    const auto channels = static_cast<std::size_t>(shape.channels);
    constexpr std::size_t kBlock = 65536;
    std::vector<double> samples(kBlock * channels);
    bool written = true;
    for (std::size_t start = 0; start < frames && written; start += kBlock) {
        const std::size_t count = std::min(kBlock, frames - start);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t frame = start + i;
            const double value =
                frame < toneFrames
                    ? shape.amplitude * std::sin(2.0 * std::numbers::pi * shape.frequency *
                                                 static_cast<double>(frame) / shape.rate)
                    : 0.0;
            for (std::size_t channel = 0; channel < channels; ++channel)
                samples[i * channels + channel] = value;
        }
        written = sf_writef_double(sound, samples.data(), static_cast<sf_count_t>(count)) ==
                  static_cast<sf_count_t>(count);
    }
    return sf_close(sound) == 0 && written;
}

} // namespace

bool writeTone(const std::string& path, const ToneShape& shape) {
    return writeShape(path, shape, std::numeric_limits<std::size_t>::max());
}

bool writeMostlySilence(const std::string& path, const ToneShape& shape) {
    return writeShape(path, shape, static_cast<std::size_t>(shape.rate));
}

std::string soundBytes(const ToneShape& shape, bool mostlySilence) {
    TempDir folder;
    const std::string path = (folder / "sonido").string();
    const bool written = mostlySilence ? writeMostlySilence(path, shape) : writeTone(path, shape);
    return written ? platform::readWholeFile(path) : std::string();
}

std::string withFlacFrames(std::string flac, std::uint64_t frames) {
    // "fLaC", the block's 4-byte header, 10 bytes of block and frame sizes,
    // then 20 bits of rate, 3 of channels and 5 of bits, and the 36 bits.
    if (flac.size() < 26 || flac.compare(0, 4, "fLaC") != 0)
        return {};
    flac[21] = static_cast<char>((static_cast<unsigned char>(flac[21]) & 0xF0U) |
                                 ((frames >> 32) & 0x0FU));
    for (int i = 0; i < 4; ++i)
        flac[22 + i] = static_cast<char>((frames >> (8 * (3 - i))) & 0xFFU);
    return flac;
}

namespace {

// The CRC an Ogg page carries, over the page with its CRC field zeroed.
std::uint32_t oggCrc(std::string_view page) {
    std::uint32_t crc = 0;
    for (const char byte : page) {
        crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(byte)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000U) != 0 ? (crc << 1) ^ 0x04C11DB7U : crc << 1;
    }
    return crc;
}

} // namespace

std::string withOggEnd(std::string ogg, std::uint64_t position) {
    const std::size_t last = ogg.rfind("OggS");
    if (last == std::string::npos || last + 27 > ogg.size())
        return {};
    for (int i = 0; i < 8; ++i)
        ogg[last + 6 + i] = static_cast<char>((position >> (8 * i)) & 0xFFU);
    for (int i = 0; i < 4; ++i)
        ogg[last + 22 + i] = '\0';
    const std::uint32_t crc = oggCrc(std::string_view(ogg).substr(last));
    for (int i = 0; i < 4; ++i)
        ogg[last + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFFU);
    return ogg;
}

std::vector<int> greetingSamples(const std::string& wav, std::size_t frames) {
    std::vector<int> samples;
    for (std::size_t i = 0; i < frames && 44 + i < wav.size(); ++i)
        samples.push_back(static_cast<unsigned char>(wav[44 + i]));
    return samples;
}

double toneFrequency(const std::vector<int>& samples, double centre, double rate) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const double before = samples[i - 1] - centre;
        const double after = samples[i] - centre;
        if (before < 0.0 && after >= 0.0) {
            const double at = static_cast<double>(i - 1) + before / (before - after);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0.0;
    return (crossings - 1) * rate / (last - first);
}

} // namespace tavrin::testing
