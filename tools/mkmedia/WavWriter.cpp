#include "tools/mkmedia/WavWriter.h"

namespace tavrin::mkmedia {

namespace {

void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

std::string encodeWav(const std::vector<std::uint8_t>& samples, int rate) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    const auto sampleRate = static_cast<std::uint32_t>(rate);
    std::string out = "RIFF";
    put32(out, 36 + dataSize + (dataSize & 1));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, sampleRate);
    put32(out, sampleRate); // bytes per second: one byte a sample
    put16(out, 1);          // block align
    put16(out, 8);          // bits per sample
    out += "data";
    put32(out, dataSize);
    out.append(samples.begin(), samples.end());
    // Chunks are word aligned.
    if (dataSize & 1)
        out += static_cast<char>(128);
    return out;
}

} // namespace tavrin::mkmedia
