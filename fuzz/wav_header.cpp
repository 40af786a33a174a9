// Any 44 bytes make a header: the check must read only inside it, and a
// verdict is either an acceptance with nothing to show or a refusal with a
// message and at most the one memo line that goes with it.
#include "media/WavCheck.h"
#include "wording/MediaText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tavrin::media::kWavHeaderSize;
    if (size < kWavHeaderSize)
        return -1;
    // A heap copy of exactly the header's size, so a read past it is caught.
    const std::vector<unsigned char> header(data, data + kWavHeaderSize);
    const auto verdict = tavrin::media::checkWavHeader(
        std::span<const unsigned char, kWavHeaderSize>(header.data(), kWavHeaderSize));
    const std::string message = tavrin::wavProblemText(verdict.problem);
    const std::string memo = tavrin::wavMemoLine(verdict);
    if (verdict.accepted() != message.empty())
        std::abort();
    if (verdict.accepted() && !memo.empty())
        std::abort();
    if (!memo.empty() && memo.rfind("bitrate:", 0) != 0 && memo.rfind("bps:", 0) != 0)
        std::abort();
    return 0;
}
