#include "media/SoundConversion.h"

#include "media/SoundCalls.h"
#include "media/SoundLibraries.h"
#include "platform/File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace tavrin::media {

namespace {

// libsndfile reads the bytes already in memory: the program's own file layer
// opened them, so paths behave as everywhere else (on Windows too) and a read
// failure is the platform's, worded like any other.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* data) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(data)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file->position;
    else if (whence == SEEK_END)
        base = size;
    const sf_count_t target = base + offset;
    if (target < 0)
        return -1;
    file->position = std::min(target, size);
    return file->position;
}

sf_count_t memoryRead(void* buffer, sf_count_t count, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const auto size = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t available = std::max<sf_count_t>(0, size - file->position);
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, available);
    if (taken > 0)
        std::memcpy(buffer, file->bytes.data() + file->position, static_cast<std::size_t>(taken));
    file->position += taken;
    return taken;
}

sf_count_t memoryWrite(const void* /*buffer*/, sf_count_t /*count*/, void* /*data*/) {
    return 0;
}

sf_count_t memoryTell(void* data) {
    return static_cast<MemoryFile*>(data)->position;
}

constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 768000;

struct SoundCloser {
    decltype(&sf_close) close;
    void operator()(SNDFILE* sound) const { close(sound); }
};

// The sound mixed down to one channel, at its own rate; empty when the bytes
// hold no sound libsndfile reads.
std::vector<float> readMono(const SoundCalls& calls, std::string_view bytes, int& rate) {
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SoundCloser> sound(
        calls.openVirtual(&io, SFM_READ, &info, &file), SoundCloser{calls.close});
    // A rate no recorder uses is a header that only claims to be a sound:
    // below 1 kHz there is no voice to hear, and resampling a few bytes from
    // 1 Hz would make hours of greeting.
    if (!sound || info.channels < 1 || info.samplerate < kLowestRate ||
        info.samplerate > kHighestRate)
        return {};
    rate = info.samplerate;
    const auto channels = static_cast<std::size_t>(info.channels);
    // Floats in [-1, 1] whatever the file holds; a float file's own samples
    // beyond that are clipped later, not here.
    calls.command(sound.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    std::vector<float> mono;
    if (info.frames > 0 && info.frames < std::numeric_limits<sf_count_t>::max() / 2)
        mono.reserve(static_cast<std::size_t>(info.frames));
    constexpr sf_count_t kChunkFrames = 8192;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * channels);
    for (;;) {
        const sf_count_t read = calls.readFloatFrames(sound.get(), chunk.data(), kChunkFrames);
        if (read <= 0)
            break;
        for (sf_count_t frame = 0; frame < read; ++frame) {
            const float* samples = chunk.data() + static_cast<std::size_t>(frame) * channels;
            // A float file may hold samples that are no number, endless or
            // far beyond full scale. The first two are silence; the rest is
            // clipped to full scale here, where the greeting would clip it
            // anyway, so that the resampler's sums stay numbers.
            float mixed = 0.0F;
            for (std::size_t channel = 0; channel < channels; ++channel)
                if (std::isfinite(samples[channel]))
                    mixed += std::clamp(samples[channel], -1.0F, 1.0F);
            mono.push_back(mixed / static_cast<float>(channels));
        }
    }
    return mono;
}

// `input` at `rate` brought to the greeting's rate, one sample for every
// 22050 of a second the sound lasts.
std::vector<float> resample(const SoundCalls& calls, const std::vector<float>& input, int rate) {
    if (rate == static_cast<int>(kGreetingSampleRate))
        return input;
    const auto frames = static_cast<std::size_t>(std::llround(
        static_cast<double>(input.size()) * kGreetingSampleRate / static_cast<double>(rate)));
    // Less than one sample of the greeting is no sound at all (and soxr
    // must not be handed an empty output).
    if (frames == 0)
        return {};
    std::vector<float> output(frames);
    const soxr_io_spec_t io = calls.ioSpec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = calls.qualitySpec(SOXR_HQ, 0);
    // One thread: the conversion is short, and Debian's libsoxr would
    // otherwise start OpenMP's.
    const soxr_runtime_spec_t runtime = calls.runtimeSpec(1);
    std::size_t done = 0;
    const soxr_error_t error =
        calls.oneshot(static_cast<double>(rate), kGreetingSampleRate, 1, input.data(), input.size(),
                      nullptr, output.data(), output.size(), &done, &io, &quality, &runtime);
    if (error)
        return {};
    output.resize(done);
    // The last fraction of a sample soxr may keep back is silence.
    output.resize(frames, 0.0F);
    return output;
}

// A fixed-seed generator: the dither is noise, but the same noise every time.
class DitherNoise {
public:
    // Uniform in [0, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<float>(state_ >> 40) / static_cast<float>(1U << 24);
    }

private:
    std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

void putUint16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFFU));
    out.push_back(static_cast<char>((value >> 8) & 0xFFU));
}

void putUint32(std::string& out, std::uint32_t value) {
    putUint16(out, value & 0xFFFFU);
    putUint16(out, value >> 16);
}

// The canonical 44-byte header, "fmt " first at byte 12, as the game's
// importer and the program's own check read it; a pad byte keeps the RIFF
// chunk even.
std::string canonicalWav(const std::vector<unsigned char>& samples) {
    const auto dataSize = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t pad = dataSize % 2;
    std::string out;
    out.reserve(44 + samples.size() + pad);
    out += "RIFF";
    putUint32(out, 36 + dataSize + pad);
    out += "WAVEfmt ";
    putUint32(out, 16);
    putUint16(out, 1); // PCM
    putUint16(out, 1); // mono
    putUint32(out, kGreetingSampleRate);
    putUint32(out, kGreetingSampleRate); // bytes a second
    putUint16(out, 1);                   // bytes a frame
    putUint16(out, 8);                   // bits a sample
    out += "data";
    putUint32(out, dataSize);
    out.append(reinterpret_cast<const char*>(samples.data()), samples.size());
    if (pad != 0)
        out.push_back('\0');
    return out;
}

} // namespace

GreetingSound greetingFromBytes(std::string_view file) {
    return greetingFromBytes(file, SoundLibraries::installed());
}

GreetingSound greetingFromBytes(std::string_view file, const SoundLibraries& libraries) {
    GreetingSound greeting;
    if (libraries.calls() == nullptr) {
        greeting.problem = SoundProblem::LibraryMissing;
        greeting.libraryFailure = libraries.failure();
        return greeting;
    }
    const SoundCalls& calls = *libraries.calls();
    int rate = 0;
    const std::vector<float> mono = readMono(calls, file, rate);
    if (mono.empty()) {
        greeting.problem = SoundProblem::NotASound;
        return greeting;
    }
    const std::vector<float> resampled = resample(calls, mono, rate);
    // A WAV's data is at most 4 GiB; a greeting anywhere near that is no
    // greeting.
    if (resampled.empty() || resampled.size() > std::numeric_limits<std::uint32_t>::max() / 2) {
        greeting.problem = SoundProblem::NotASound;
        return greeting;
    }

    // 8-bit WAVs are unsigned, silence at 128. Triangular noise of one step
    // at most either way hides the steps' pattern in quiet passages for the
    // price of a faint hiss.
    DitherNoise noise;
    std::vector<unsigned char> samples(resampled.size());
    for (std::size_t i = 0; i < resampled.size(); ++i) {
        const float sample = std::clamp(resampled[i], -1.0F, 1.0F);
        const float dither = noise.next() - noise.next();
        const float level = std::round(128.0F + sample * 127.0F + dither);
        samples[i] = static_cast<unsigned char>(std::clamp(level, 0.0F, 255.0F));
    }
    greeting.frames = samples.size();
    greeting.wav = canonicalWav(samples);
    return greeting;
}

GreetingSound greetingFromFile(const std::string& path) {
    std::string bytes;
    try {
        bytes = platform::readWholeFile(path);
    } catch (const platform::IoFailure& failure) {
        GreetingSound greeting;
        greeting.problem = SoundProblem::Unreadable;
        greeting.readFailure = failure;
        return greeting;
    }
    return greetingFromBytes(bytes);
}

} // namespace tavrin::media
