#include "media/PcxCheck.h"

#include "common/ByteFields.h"
#include "platform/File.h"

#include <array>
#include <optional>

namespace tavrin::media {

namespace {

using Header = std::span<const unsigned char, kPcxHeaderSize>;

// The ZSoft header fields the logo depends on. The rest (encoding, the
// origin, resolution, the 16-colour palette...) does not decide anything:
// the image is assumed to start at 0, 0.
struct PcxFields {
    unsigned manufacturer;
    unsigned version;
    unsigned bitsPerPixel;
    unsigned planes;
    unsigned xmax;
    unsigned ymax;
};

PcxFields readFields(Header header) {
    return {.manufacturer = common::byteAt<0>(header),
            .version = common::byteAt<1>(header),
            .bitsPerPixel = common::byteAt<3>(header),
            .planes = common::byteAt<65>(header),
            .xmax = common::uint16At<8>(header),
            .ymax = common::uint16At<10>(header)};
}

// The first failing rule names the problem. Only the forms known to be wrong
// for the logo are refused; anything else, 4-bit packed pixels included, is
// let through.
std::optional<PcxProblem> formatProblem(const PcxFields& pcx) {
    if (pcx.manufacturer != 10)
        return PcxProblem::NotPcx;
    if (pcx.version != 5)
        return PcxProblem::WrongVersion;
    if (pcx.bitsPerPixel == 8 && pcx.planes == 3)
        return PcxProblem::TwentyFourBit;
    if (pcx.bitsPerPixel == 1 && pcx.planes == 4)
        return PcxProblem::SixteenColours;
    if (pcx.bitsPerPixel == 1 && pcx.planes == 1)
        return PcxProblem::TwoColours;
    return std::nullopt;
}

std::optional<PcxProblem> sizeProblem(const PcxFields& pcx) {
    if (pcx.xmax != pcx.ymax)
        return PcxProblem::NotSquare;
    // Computed in unsigned int, so Xmax = 65535 gives 65536 and is refused
    // rather than wrapping round.
    const unsigned edge = pcx.xmax + 1;
    if (edge != 64 && edge != 128 && edge != 256)
        return PcxProblem::WrongSize;
    return std::nullopt;
}

} // namespace

PcxProblems checkPcxHeader(Header header) {
    const PcxFields pcx = readFields(header);
    PcxProblems problems;
    // The size is judged even when the format already failed, so the user
    // learns everything that is wrong with the picture in one go.
    if (const std::optional<PcxProblem> problem = formatProblem(pcx))
        problems.push_back(*problem);
    if (const std::optional<PcxProblem> problem = sizeProblem(pcx))
        problems.push_back(*problem);
    return problems;
}

PcxProblems checkPcxFile(const std::string& path) {
    platform::InputFile file(path);
    std::array<unsigned char, kPcxHeaderSize> header{};
    file.readExact(header.data(), header.size());
    return checkPcxHeader(header);
}

} // namespace tavrin::media
