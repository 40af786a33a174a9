// Any 128 bytes make a header: the check must read only inside it, never
// overflow, and find at most one format and one size problem, each worded as
// an error.
#include "media/PcxCheck.h"
#include "wording/MediaText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

bool aboutTheSize(tavrin::media::PcxProblem problem) {
    using tavrin::media::PcxProblem;
    return problem == PcxProblem::NotSquare || problem == PcxProblem::WrongSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tavrin::media::kPcxHeaderSize;
    if (size < kPcxHeaderSize)
        return -1;
    // A heap copy of exactly the header's size, so a read past it is caught.
    const std::vector<unsigned char> header(data, data + kPcxHeaderSize);
    const auto problems = tavrin::media::checkPcxHeader(
        std::span<const unsigned char, kPcxHeaderSize>(header.data(), kPcxHeaderSize));
    if (problems.size() > 2)
        std::abort();
    if (problems.size() == 2 && (aboutTheSize(problems[0]) || !aboutTheSize(problems[1])))
        std::abort();
    for (const auto& message : tavrin::pcxProblemTexts(problems))
        if (message.rfind("Error: ", 0) != 0)
            std::abort();
    return 0;
}
