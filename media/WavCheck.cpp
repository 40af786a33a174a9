#include "media/WavCheck.h"

#include "common/ByteFields.h"
#include "platform/File.h"

#include <array>

namespace tavrin::media {

WavVerdict checkWavHeader(std::span<const unsigned char, kWavHeaderSize> header) {
    // The fields are taken where a canonical header puts them, "fmt " first at
    // byte 12; chunk tags and sizes are not followed, so a file laid out
    // otherwise is judged on whatever bytes sit there.
    const unsigned format = common::uint16At<20>(header);
    const unsigned channels = common::uint16At<22>(header);
    WavVerdict verdict{.problem = WavProblem::None,
                       .sampleRate = common::uint32At<24>(header),
                       .bitsPerSample = common::uint16At<34>(header)};

    // The first broken rule is the one told: a wrong rate hides a wrong
    // sample size and format, and so on down.
    if (channels != 1)
        verdict.problem = WavProblem::Stereo;
    else if (verdict.sampleRate != 22050)
        verdict.problem = WavProblem::WrongSampleRate;
    else if (verdict.bitsPerSample != 8)
        verdict.problem = WavProblem::WrongSampleSize;
    else if (format != 1)
        verdict.problem = WavProblem::NotPcm;
    return verdict;
}

WavVerdict checkWavFile(const std::string& path) {
    platform::InputFile file(path);
    std::array<unsigned char, kWavHeaderSize> header{};
    file.readExact(header.data(), header.size());
    return checkWavHeader(header);
}

} // namespace tavrin::media
