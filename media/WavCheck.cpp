#include "media/WavCheck.h"

#include "common/ByteFields.h"
#include "platform/File.h"

#include <array>
#include <cstring>
#include <string_view>

namespace tavrin::media {

namespace {

bool tagAt(std::span<const unsigned char> head, std::size_t offset, std::string_view tag) {
    return head.size() >= offset + tag.size() &&
           std::memcmp(head.data() + offset, tag.data(), tag.size()) == 0;
}

// An MPEG audio frame's header: the sync's eleven bits, then a version,
// layer, bit rate and sample rate that are not the reserved ones.
bool mpegFrameHeader(std::span<const unsigned char> head) {
    if (head.size() < 4 || head[0] != 0xFF || (head[1] & 0xE0) != 0xE0)
        return false;
    const unsigned version = (head[1] >> 3) & 3U;
    const unsigned layer = (head[1] >> 1) & 3U;
    const unsigned bitRate = head[2] >> 4;
    const unsigned sampleRate = (head[2] >> 2) & 3U;
    return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}

} // namespace

SoundKind soundKindOf(std::span<const unsigned char> head) {
    if (tagAt(head, 0, "RIFF") && tagAt(head, 8, "WAVE"))
        return SoundKind::Wav;
    if (tagAt(head, 0, "fLaC"))
        return SoundKind::Flac;
    if (tagAt(head, 0, "OggS"))
        return SoundKind::Ogg;
    if (tagAt(head, 0, "ID3") || mpegFrameHeader(head))
        return SoundKind::Mp3;
    if (tagAt(head, 0, "FORM") && (tagAt(head, 8, "AIFF") || tagAt(head, 8, "AIFC")))
        return SoundKind::Aiff;
    // The other kinds libsndfile reads that a greeting may come in.
    for (const std::string_view tag :
         {".snd", "dns.", "caff", "RF64", "BW64", "riff", "Creative Voice File", "NIST_1A"})
        if (tagAt(head, 0, tag))
            return SoundKind::Other;
    if (tagAt(head, 0, "FORM") && tagAt(head, 8, "8SVX"))
        return SoundKind::Other;
    return SoundKind::None;
}

WavVerdict checkWavHeader(std::span<const unsigned char, kWavHeaderSize> header) {
    // Anything but a RIFF WAVE file is no WAV, whatever its bytes at the
    // offsets below: a FLAC is not a stereo WAV.
    if (const SoundKind kind = soundKindOf(header); kind != SoundKind::Wav)
        return WavVerdict{.problem = WavProblem::NotWav, .kind = kind};
    // The fields are taken where a canonical header puts them, "fmt " first at
    // byte 12; the chunks inside are not followed, so a file laid out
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
