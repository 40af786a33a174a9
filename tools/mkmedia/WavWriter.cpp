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

std::string encodeWav(const std::vector<std::uint8_t>& data, const WavFormat& format) {
    const auto dataSize = static_cast<std::uint32_t>(data.size());
    const auto sampleRate = static_cast<std::uint32_t>(format.rate);
    const auto blockAlign = static_cast<std::uint32_t>(format.channels * format.bitsPerSample / 8);
    std::string out = "RIFF";
    put32(out, 36 + dataSize + (dataSize & 1));
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, static_cast<std::uint32_t>(format.formatTag));
    put16(out, static_cast<std::uint32_t>(format.channels));
    put32(out, sampleRate);
    put32(out, sampleRate * blockAlign); // bytes per second
    put16(out, blockAlign);
    put16(out, static_cast<std::uint32_t>(format.bitsPerSample));
    out += "data";
    put32(out, dataSize);
    out.append(data.begin(), data.end());
    // Chunks are word aligned.
    if (dataSize & 1)
        out += static_cast<char>(128);
    return out;
}

std::string encodeWav(const std::vector<std::uint8_t>& samples, int rate) {
    return encodeWav(samples, WavFormat{rate, 1, 8, 1});
}

} // namespace tavrin::mkmedia
