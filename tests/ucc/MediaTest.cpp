// What "ucc make" reads from the media a package imports: the texture's size
// from the PCX header and the sound's length from the RIFF chunks, however
// the chunks are laid out.

#include "WizardPackage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace tavrin::testing {
namespace {

// Stores the low byte first, as PCX and RIFF numbers are laid out: 511 becomes FF 01. It
// overwrites in place and never grows the string, so `at + 1` must lie inside it.
void put16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// The low half goes first, which keeps all four bytes in little-endian order: 33075 (0x8133)
// becomes 33 81 00 00.
void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// The 8-byte chunk header and the body, padded to an even size as RIFF
// wants; `declaredSize` overrides the size the header claims.
std::string chunk(std::string_view tag, const std::string& body,
                  std::optional<std::uint32_t> declaredSize = std::nullopt) {
    std::string bytes(8, '\0');
    // The tag must be exactly four characters, hence the space in "fmt ". A shorter or longer one
    // would change the string's length and move the size field away from offset 4.
    bytes.replace(0, 4, tag);
    put32(bytes, 4, declaredSize.value_or(static_cast<std::uint32_t>(body.size())));
    bytes += body;
    // The pad byte is not counted in the size field: "abc" gives a size of 3 but takes 12 bytes
    // with its header. A reader that steps by the size alone lands one byte short of the next
    // chunk.
    if (body.size() % 2 != 0)
        bytes += '\0';
    return bytes;
}

// A PCM "fmt " body with `byteRate`; `size` below 16 cuts it short.
std::string formatBody(std::uint32_t byteRate, std::size_t size = 16) {
    // Built whole and cut at the end, so the writes below stay in range for a short `size` too. A
    // size of 14 drops the last field, the bits per sample.
    std::string body(16, '\0');
    put16(body, 0, 1);
    put16(body, 2, 1);
    put32(body, 4, byteRate);
    // Offset 4 is the sample rate and offset 8 the byte rate. They are equal because one channel
    // of 8-bit samples takes one byte per sample.
    put32(body, 8, byteRate);
    put16(body, 12, 1);
    put16(body, 14, 8);
    return body.substr(0, size);
}

// One byte per sample, so `count` is also the chunk's size in bytes; 0x80 is silence in unsigned
// 8-bit PCM.
std::string samples(std::size_t count) {
    return std::string(count, '\x80');
}

std::string riff(const std::string& chunks) {
    std::string bytes = "RIFF" + std::string(4, '\0') + "WAVE" + chunks;
    // The RIFF size leaves out the tag and the size field themselves. With no chunks the file is
    // 12 bytes long and the field says 4.
    put32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    return bytes;
}

// A 256-colour PCX header whose picture spans xmin..xmax, ymin..ymax.
std::string pcxSpanning(unsigned xmin, unsigned ymin, unsigned xmax, unsigned ymax) {
    // Only the four window fields change; whatever follows the header is still what was made for
    // 64x64, so a row with other sides tests the header alone.
    std::string bytes = pcxBytes(64, 64);
    put16(bytes, 4, xmin);
    put16(bytes, 6, ymin);
    // Both ends belong to the picture, so a side is max - min + 1: 16..79 gives 64, and 0..1023
    // gives 1024.
    put16(bytes, 8, xmax);
    put16(bytes, 10, ymax);
    return bytes;
}

struct MediaCase {
    // Also becomes part of the test's name, so it must be unique among the rows and hold only
    // letters, digits or underscores.
    const char* label;
    std::string texture;
    std::string sound;
    std::string textureLine; // as milogo.u lists it
    std::string soundLine;
};

// The row's label, as the test listing shows it.
void PrintTo(const MediaCase& row, std::ostream* out) {
    *out << row.label;
}

class UccMakeMedia : public ::testing::TestWithParam<MediaCase> {};

TEST_P(UccMakeMedia, ListsWhatTheHeadersSay) {
    GameFolder game;
    game.writeConfiguration(editorConfiguration({"milogo"}));
    writePackage(game, PackageSources("milogo"));
    // The media go in after the package, so the row's bytes are the ones the tool reads.
    writeFile(game.root() / "milogo" / "Textures" / "logo.pcx", GetParam().texture);
    writeFile(game.root() / "milogo" / "Sounds" / "audio.wav", GetParam().sound);

    const auto result = runTool(game, {"make"});

    // A sound without a usable length is no build error: the rows that expect "length unknown"
    // must exit with 0 as well.
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> lines = linesOf(readFile(game.system() / "milogo.u"));
    // Stops the test before `size() - 2` can wrap around on a listing of fewer than two lines.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[lines.size() - 2], GetParam().textureLine);
    EXPECT_EQ(lines.back(), GetParam().soundLine);
}

const std::string kTexture128 = "Texture: KestalLogo from Textures\\logo.pcx, 128x128";
// The length is data bytes divided by the byte rate: 33075 / 22050 = 1.5.
const std::string kSound150 = "Sound: KestalVoice from Sounds\\audio.wav, 1.50 s";
const std::string kSoundUnknown = "Sound: KestalVoice from Sounds\\audio.wav, length unknown";

// The rows vary one thing at a time. "DataCutShort" claims 33075 bytes but holds 11025 and a pad
// byte, so the expected 0.50 s comes from what is there, not from the claim. "RateFromTheFormat"
// halves the time by doubling the rate: 22050 / 44100. In "ChunkRunningPastTheEnd" a LIST chunk of
// 4 bytes claims 4000, so the data chunk behind it cannot be reached by its size, and the length
// is unknown although both needed chunks exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, UccMakeMedia,
    ::testing::Values(
        MediaCase{"CanonicalFiles", pcxBytes(128, 128), wavBytes({.samples = 33075}), kTexture128,
                  kSound150},
        MediaCase{"PictureNotAtTheOrigin", pcxSpanning(16, 100, 79, 163),
                  wavBytes({.samples = 33075}),
                  "Texture: KestalLogo from Textures\\logo.pcx, 64x64", kSound150},
        MediaCase{"SidesNeedingTheHighByte", pcxSpanning(0, 0, 511, 1023),
                  wavBytes({.samples = 33075}),
                  "Texture: KestalLogo from Textures\\logo.pcx, 512x1024", kSound150},
        MediaCase{"ChunkOfOddSizeBeforeTheFormat", pcxBytes(128, 128),
                  riff(chunk("LIST", "abc") + chunk("fmt ", formatBody(22050)) +
                       chunk("data", samples(33075))),
                  kTexture128, kSound150},
        MediaCase{"DataBeforeTheFormat", pcxBytes(128, 128),
                  riff(chunk("data", samples(11025)) + chunk("fmt ", formatBody(22050))),
                  kTexture128, "Sound: KestalVoice from Sounds\\audio.wav, 0.50 s"},
        MediaCase{"RateFromTheFormat", pcxBytes(128, 128),
                  riff(chunk("fmt ", formatBody(44100)) + chunk("data", samples(22050))),
                  kTexture128, "Sound: KestalVoice from Sounds\\audio.wav, 0.50 s"},
        MediaCase{"LongerFormatChunk", pcxBytes(128, 128),
                  riff(chunk("fmt ", formatBody(22050) + std::string(2, '\0')) +
                       chunk("data", samples(33075))),
                  kTexture128, kSound150},
        MediaCase{"DataCutShort", pcxBytes(128, 128),
                  riff(chunk("fmt ", formatBody(22050)) + chunk("data", samples(11025), 33075)),
                  kTexture128, "Sound: KestalVoice from Sounds\\audio.wav, 0.50 s"},
        MediaCase{"NoDataChunk", pcxBytes(128, 128), riff(chunk("fmt ", formatBody(22050))),
                  kTexture128, kSoundUnknown},
        MediaCase{"NoFormatChunk", pcxBytes(128, 128), riff(chunk("data", samples(100))),
                  kTexture128, kSoundUnknown},
        MediaCase{"FormatChunkTooShort", pcxBytes(128, 128),
                  riff(chunk("fmt ", formatBody(22050, 14)) + chunk("data", samples(100))),
                  kTexture128, kSoundUnknown},
        MediaCase{"ZeroByteRate", pcxBytes(128, 128),
                  riff(chunk("fmt ", formatBody(0)) + chunk("data", samples(100))), kTexture128,
                  kSoundUnknown},
        MediaCase{"ChunkRunningPastTheEnd", pcxBytes(128, 128),
                  riff(chunk("fmt ", formatBody(22050)) + chunk("LIST", "abcd", 4000) +
                       chunk("data", samples(100))),
                  kTexture128, kSoundUnknown},
        MediaCase{"OnlyTheRiffHeader", pcxBytes(128, 128), riff(""), kTexture128, kSoundUnknown}),
    [](const auto& row) { return std::string(row.param.label); });

} // namespace
} // namespace tavrin::testing
