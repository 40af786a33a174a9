// Any 128 bytes make a header: the check must read only inside it, never
// overflow, and earn at most one format and one size message.
#include "media/PcxCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tavrin::media::kPcxHeaderSize;
    if (size < kPcxHeaderSize)
        return -1;
    // A heap copy of exactly the header's size, so a read past it is caught.
    const std::vector<unsigned char> header(data, data + kPcxHeaderSize);
    const auto messages = tavrin::media::checkPcxHeader(
        std::span<const unsigned char, kPcxHeaderSize>(header.data(), kPcxHeaderSize));
    if (messages.size() > 2)
        std::abort();
    for (const auto& message : messages)
        if (message.rfind("Error: ", 0) != 0)
            std::abort();
    return 0;
}
