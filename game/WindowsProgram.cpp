#include "game/WindowsProgram.h"

#include "common/ByteFields.h"
#include "platform/File.h"
#include "platform/IoFailure.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace tavrin::game {

namespace {

constexpr std::size_t kHeaderSize = 0x40;

// Reads and drops `count` bytes; false when the file ends first.
bool skip(platform::InputFile& file, std::uint64_t count) {
    std::array<char, 1 << 14> scratch;
    while (count > 0) {
        const std::size_t got =
            file.readSome(scratch.data(),
                          static_cast<std::size_t>(std::min<std::uint64_t>(count, scratch.size())));
        if (got == 0)
            return false;
        count -= got;
    }
    return true;
}

} // namespace

bool isWindowsProgram(const std::string& path) {
    using common::byteAt;
    using common::uint32At;
    try {
        std::array<unsigned char, kHeaderSize> header;
        platform::InputFile file(path);
        file.readExact(header.data(), header.size());
        const std::span<const unsigned char, kHeaderSize> fields(header);
        if (byteAt<0>(fields) != 'M' || byteAt<1>(fields) != 'Z')
            return false;
        // The signature may lie anywhere, even inside the header: read it from
        // the start again.
        platform::InputFile again(path);
        if (!skip(again, uint32At<0x3C>(fields)))
            return false;
        std::array<unsigned char, 4> signature;
        again.readExact(signature.data(), signature.size());
        return signature == std::array<unsigned char, 4>{'P', 'E', 0, 0};
    } catch (const platform::IoFailure&) {
        return false;
    }
}

} // namespace tavrin::game
