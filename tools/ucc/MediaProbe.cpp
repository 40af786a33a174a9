#include "tools/ucc/MediaProbe.h"

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "tools/ucc/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tavrin::ucc {

namespace {

std::uint32_t littleEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

bool isPowerOfTwo(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

std::string missingFile(std::string_view shownName) {
    return "Can't find file " + ucc::quoted(shownName) + " for import";
}

// At most `size` bytes from the start of the file.
std::string readHead(const std::string& path, std::size_t size) {
    platform::InputFile file(path);
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const std::size_t got = file.readSome(bytes.data() + done, size - done);
        if (got == 0)
            break;
        done += got;
    }
    bytes.resize(done);
    return bytes;
}

} // namespace

TextureProbe probeTexture(const std::string& path, std::string_view shownName) {
    TextureProbe probe;
    if (!platform::fileExists(path)) {
        probe.problem = missingFile(shownName);
        return probe;
    }
    constexpr std::size_t kHeaderSize = 128;
    const std::string header = readHead(path, kHeaderSize);
    if (header.size() < kHeaderSize || static_cast<unsigned char>(header[0]) != 10) {
        probe.problem = ucc::quoted(shownName) + " is not a PCX file";
        return probe;
    }
    const auto bits = littleEndian(header, 3, 1);
    const auto planes = littleEndian(header, 65, 1);
    if (bits != 8 || planes != 1) {
        probe.problem = ucc::quoted(shownName) +
                        " must be a 256-colour PCX (8 bits in 1 plane), not " +
                        std::to_string(bits) + " bits in " + std::to_string(planes) + " planes";
        return probe;
    }
    probe.width = static_cast<int>(littleEndian(header, 8, 2)) -
                  static_cast<int>(littleEndian(header, 4, 2)) + 1;
    probe.height = static_cast<int>(littleEndian(header, 10, 2)) -
                   static_cast<int>(littleEndian(header, 6, 2)) + 1;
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
    const std::string bytes = readWholeFile(path);
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        probe.problem = ucc::quoted(shownName) + " is not a RIFF/WAVE file";
        return probe;
    }
    std::uint32_t byteRate = 0;
    std::optional<std::uint32_t> dataSize;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view tag = std::string_view(bytes).substr(at, 4);
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (tag == "fmt " && size >= 16 && available >= 16)
            byteRate = littleEndian(bytes, body + 8, 4);
        else if (tag == "data")
            dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(size, available));
        if (size >= available)
            break;
        at = body + size + (size & 1U);
    }
    if (byteRate > 0 && dataSize)
        probe.seconds = static_cast<double>(*dataSize) / byteRate;
    return probe;
}

} // namespace tavrin::ucc
