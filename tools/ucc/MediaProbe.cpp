#include "tools/ucc/MediaProbe.h"

#include "tools/ucc/Files.h"

#include <cstdint>
#include <string_view>

namespace tavrin::ucc {

namespace {

unsigned byteAt(std::string_view bytes, std::size_t offset) {
    return static_cast<unsigned char>(bytes[offset]);
}

unsigned word16(std::string_view bytes, std::size_t offset) {
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

std::uint32_t word32(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(word16(bytes, offset)) |
           (static_cast<std::uint32_t>(word16(bytes, offset + 2)) << 16);
}

bool isPowerOfTwo(long value) {
    return value > 0 && (value & (value - 1)) == 0;
}

constexpr std::size_t kPcxHeaderSize = 128;
constexpr unsigned kZsoft = 10;

} // namespace

PcxProbe probePcx(const std::string& path) {
    PcxProbe probe;
    const auto content = readWholeFile(path);
    if (!content)
        return probe;
    const std::string_view bytes = *content;
    if (bytes.size() < kPcxHeaderSize || byteAt(bytes, 0) != kZsoft) {
        probe.verdict = PcxProbe::Verdict::NotPcx;
        return probe;
    }
    probe.bitsPerPixel = static_cast<int>(byteAt(bytes, 3));
    probe.planes = static_cast<int>(byteAt(bytes, 65));
    probe.width = static_cast<long>(word16(bytes, 8)) - static_cast<long>(word16(bytes, 4)) + 1;
    probe.height = static_cast<long>(word16(bytes, 10)) - static_cast<long>(word16(bytes, 6)) + 1;
    if (probe.bitsPerPixel != 8 || probe.planes != 1)
        probe.verdict = PcxProbe::Verdict::NotPaletted;
    else if (!isPowerOfTwo(probe.width) || !isPowerOfTwo(probe.height))
        probe.verdict = PcxProbe::Verdict::BadSize;
    else
        probe.verdict = PcxProbe::Verdict::Good;
    return probe;
}

WavProbe probeWav(const std::string& path) {
    WavProbe probe;
    const auto content = readWholeFile(path);
    if (!content)
        return probe;
    const std::string_view bytes = *content;
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        probe.verdict = WavProbe::Verdict::NotWave;
        return probe;
    }
    probe.verdict = WavProbe::Verdict::Good;

    // The length comes from the chunks; a file cut short still plays what it
    // holds, so the data counted is what is really there.
    std::uint32_t byteRate = 0;
    std::optional<std::uint64_t> dataSize;
    std::size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const std::string_view tag = bytes.substr(offset, 4);
        const std::uint64_t size = word32(bytes, offset + 4);
        const std::size_t body = offset + 8;
        const std::uint64_t available = bytes.size() - body;
        if (tag == "fmt " && size >= 16 && available >= 16) {
            byteRate = word32(bytes, body + 8);
            if (byteRate == 0)
                byteRate = word32(bytes, body + 4) * word16(bytes, body + 2) *
                           (word16(bytes, body + 14) / 8);
        } else if (tag == "data") {
            dataSize = size < available ? size : available;
        }
        if (size >= available)
            break;
        offset = body + static_cast<std::size_t>(size) + (size & 1);
    }
    if (byteRate != 0 && dataSize)
        probe.seconds = static_cast<double>(*dataSize) / byteRate;
    return probe;
}

} // namespace tavrin::ucc
