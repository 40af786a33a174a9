#include "tools/ucc/MediaProbe.h"

#include "common/ByteFields.h"
#include "media/PcxCheck.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "tools/ucc/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace tavrin::ucc {

namespace {

using common::byteAt;
using common::uint16At;
using common::uint32At;

using PcxHeader = std::array<unsigned char, media::kPcxHeaderSize>;

constexpr std::size_t kRiffHeaderSize = 12;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kPcmFormatSize = 16;

bool isPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

std::string missingFile(std::string_view shownName) {
    return "Can't find file " + ucc::quoted(shownName) + " for import";
}

std::string notPcx(std::string_view shownName) {
    return ucc::quoted(shownName) + " is not a PCX file";
}

// The header, or nothing when the file ends before it does: the importer
// calls such a file no PCX rather than failing to read it. Any other failure
// to open or read is the tool's own error.
std::optional<PcxHeader> readPcxHeader(const std::string& path) {
    platform::InputFile file(path);
    PcxHeader header{};
    try {
        file.readExact(header.data(), header.size());
    } catch (const platform::IoFailure& failure) {
        if (failure.kind() != platform::ErrorKind::EndOfFile)
            throw;
        return std::nullopt;
    }
    return header;
}

std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

} // namespace

TextureProbe probeTexture(const std::string& path, std::string_view shownName) {
    TextureProbe probe;
    if (!platform::fileExists(path)) {
        probe.problem = missingFile(shownName);
        return probe;
    }
    const std::optional<PcxHeader> stored = readPcxHeader(path);
    if (!stored) {
        probe.problem = notPcx(shownName);
        return probe;
    }
    const std::span<const unsigned char, media::kPcxHeaderSize> header(*stored);
    if (byteAt<0>(header) != 10) {
        probe.problem = notPcx(shownName);
        return probe;
    }
    const unsigned bits = byteAt<3>(header);
    const unsigned planes = byteAt<65>(header);
    if (bits != 8 || planes != 1) {
        probe.problem = ucc::quoted(shownName) +
                        " must be a 256-colour PCX (8 bits in 1 plane), not " +
                        std::to_string(bits) + " bits in " + std::to_string(planes) + " planes";
        return probe;
    }
    // The picture spans Xmin..Xmax and Ymin..Ymax, both ends included.
    probe.width = uint16At<8>(header) - uint16At<4>(header) + 1;
    probe.height = uint16At<10>(header) - uint16At<6>(header) + 1;
    if (!isPowerOfTwo(probe.width) || !isPowerOfTwo(probe.height))
        probe.problem = ucc::quoted(shownName) + " is " + std::to_string(probe.width) + "x" +
                        std::to_string(probe.height) + "; texture sides must be powers of two";
    return probe;
}

SoundProbe probeSound(const std::string& path, std::string_view shownName) {
    SoundProbe probe;
    if (!platform::fileExists(path)) {
        probe.problem = missingFile(shownName);
        return probe;
    }
    // Unlike the wizard's own check, the importer follows the chunks wherever
    // they are, so the whole file is read rather than a fixed header.
    const std::string file = readWholeFile(path);
    const std::string_view text = file;
    const std::span<const unsigned char> bytes = bytesOf(text);
    if (text.size() < kRiffHeaderSize || !text.starts_with("RIFF") || text.substr(8, 4) != "WAVE") {
        probe.problem = ucc::quoted(shownName) + " is not a RIFF/WAVE file";
        return probe;
    }
    std::uint32_t byteRate = 0;
    std::optional<std::uint32_t> dataSize;
    for (std::size_t at = kRiffHeaderSize; at + kChunkHeaderSize <= bytes.size();) {
        const std::string_view tag = text.substr(at, 4);
        const std::uint32_t size = uint32At<4>(bytes.subspan(at).first<kChunkHeaderSize>());
        const std::size_t body = at + kChunkHeaderSize;
        const std::size_t available = bytes.size() - body;
        if (tag == "fmt " && size >= kPcmFormatSize && available >= kPcmFormatSize)
            byteRate = uint32At<8>(bytes.subspan(body).first<kPcmFormatSize>());
        else if (tag == "data")
            dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(size, available));
        if (size >= available)
            break;
        // A chunk of odd size is followed by one byte of padding.
        at = body + size + (size & 1U);
    }
    if (byteRate > 0 && dataSize)
        probe.seconds = static_cast<double>(*dataSize) / byteRate;
    return probe;
}

} // namespace tavrin::ucc
