#include "media/WavCheck.h"

#include "media/ByteFields.h"
#include "platform/File.h"

#include <array>

namespace tavrin::media {

WavVerdict checkWavHeader(std::span<const unsigned char, kWavHeaderSize> header) {
    // The fields are taken where a canonical header puts them, "fmt " first at
    // byte 12; chunk tags and sizes are not followed, so a file laid out
    // otherwise is judged on whatever bytes sit there.
    const unsigned format = detail::uint16At<20>(header);
    const unsigned channels = detail::uint16At<22>(header);
    const std::uint32_t sampleRate = detail::uint32At<24>(header);
    const unsigned bitsPerSample = detail::uint16At<34>(header);

    if (channels != 1)
        return {false, "Error: no se admiten wavs stereo!", {}};
    // A wrong rate or sample size also leaves the value found in the memo,
    // so the user can see what the file really holds.
    if (sampleRate != 22050)
        return {false, "Error: el sample rate ha de ser de 22kHz!",
                "bitrate:" + std::to_string(sampleRate)};
    if (bitsPerSample != 8)
        return {false, "Error: el wav ha de tener 8 bits por sample!",
                "bps:" + std::to_string(bitsPerSample)};
    if (format == 1)
        return {true, {}, {}};
    return {false, "Error: formato de wav no válido, ha de ser pcm!", {}};
}

WavVerdict checkWavFile(const std::string& path) {
    platform::InputFile file(path);
    std::array<unsigned char, kWavHeaderSize> header{};
    file.readExact(header.data(), header.size());
    return checkWavHeader(header);
}

} // namespace tavrin::media
