#include "media/SoundConversion.h"

#include "media/SoundCalls.h"
#include "media/SoundLibraries.h"
#include "media/WavCheck.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/SharedLibrary.h"

#ifdef TAVRIN_MPG123_LIBRARY
#include <mpg123.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace tavrin::media {

namespace {

// libsndfile reads the bytes already in memory: the program's own file layer
// opened them, so paths behave as everywhere else (on Windows too) and a read
// failure is the platform's, worded like any other. Of a file too large to
// read whole, the bytes are its beginning and `length` its whole length, so
// that its header's sizes are taken as they are; past the bytes it reads as
// ended.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t length = 0;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* data) {
    return static_cast<MemoryFile*>(data)->length;
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t size = file->length;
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
    const auto read = static_cast<sf_count_t>(file->bytes.size());
    const sf_count_t available = std::max<sf_count_t>(0, read - file->position);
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

// Set once the program is ending (stopSoundConversions): no conversion goes
// on, or starts.
std::atomic<bool> stopAll{false};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets it");

bool stopped(const std::atomic<bool>* cancel) {
    return stopAll.load(std::memory_order_relaxed) ||
           (cancel != nullptr && cancel->load(std::memory_order_relaxed));
}

GreetingSound refusal(SoundProblem problem) {
    GreetingSound greeting;
    greeting.problem = problem;
    return greeting;
}

struct SoundCloser {
    decltype(&sf_close) close;
    void operator()(SNDFILE* sound) const { close(sound); }
};

// The length of the MPEG audio frame whose header starts `frame`, header
// included; 0 when it is no frame header this program follows (a free
// bit rate has no length to tell).
std::size_t mpegFrameLength(std::string_view frame) {
    if (frame.size() < 4)
        return 0;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(frame[at]); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0)
        return 0;
    const unsigned version = (byte(1) >> 3) & 3U; // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    const unsigned layer = (byte(1) >> 1) & 3U;   // 3: layer I, 2: II, 1: III
    const unsigned rateIndex = byte(2) >> 4;
    const unsigned sampleIndex = (byte(2) >> 2) & 3U;
    const unsigned padding = (byte(2) >> 1) & 1U;
    if (version == 1 || layer == 0 || rateIndex == 0 || rateIndex == 15 || sampleIndex == 3)
        return 0;
    static constexpr unsigned kRates[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // 1, I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // 1, II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // 1, III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // 2, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // 2, II/III
    };
    static constexpr unsigned kSampleRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const unsigned table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const unsigned bitRate = kRates[table][rateIndex] * 1000;
    const unsigned sampleRate = kSampleRates[sampleIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (layer == 3)
        return (12 * bitRate / sampleRate + padding) * 4;
    const unsigned perSample = layer == 1 && !mpeg1 ? 72 : 144;
    return perSample * bitRate / sampleRate + padding;
}

// Where what follows an ID3 tag at the start of `bytes` begins; 0 without
// one.
std::size_t pastId3Tag(std::string_view bytes) {
    if (bytes.size() < 10 || bytes.substr(0, 3) != "ID3")
        return 0;
    std::size_t tag = 0;
    for (std::size_t i = 6; i < 10; ++i)
        tag = (tag << 7) | (static_cast<unsigned char>(bytes[i]) & 0x7FU);
    const bool footer = (static_cast<unsigned char>(bytes[5]) & 0x10U) != 0;
    return 10 + tag + (footer ? 10 : 0);
}

// Some tools tag a FLAC as they would an MP3.
bool flacBehindTag(std::string_view bytes) {
    const std::size_t at = pastId3Tag(bytes);
    return at != 0 && bytes.substr(std::min(at, bytes.size()), 4) == "fLaC";
}

// Whether `bytes`, past an ID3 tag, begin with MPEG audio frames one after
// the other: the decoder takes anything else for a stream it has lost and
// tells every step of its search on standard error.
bool mpegFramesFollow(std::string_view bytes) {
    std::size_t at = pastId3Tag(bytes);
    // Three frames in a row, or frames up to the very end of a short file.
    constexpr int kFramesWanted = 3;
    for (int frames = 0; frames < kFramesWanted; ++frames) {
        if (at >= bytes.size())
            return frames > 0 && at == bytes.size();
        const std::size_t length = mpegFrameLength(bytes.substr(at));
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// libsoxr's resampler, taken block by block to the greeting's rate; none
// when the sound is at that rate already.
class Resampler {
public:
    Resampler(const SoundCalls& calls, int rate)
        : calls_(calls), ratio_(kGreetingSampleRate / static_cast<double>(rate)) {
        if (rate == static_cast<int>(kGreetingSampleRate))
            return;
        const soxr_io_spec_t io = calls.ioSpec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = calls.qualitySpec(SOXR_HQ, 0);
        // One thread: the conversion is short, and Debian's libsoxr would
        // otherwise start OpenMP's.
        const soxr_runtime_spec_t runtime = calls.runtimeSpec(1);
        soxr_error_t error = nullptr;
        soxr_ = calls.create(static_cast<double>(rate), kGreetingSampleRate, 1, &error, &io,
                             &quality, &runtime);
        if (error != nullptr && soxr_ != nullptr) {
            calls.destroy(soxr_);
            soxr_ = nullptr;
        }
        failed_ = soxr_ == nullptr;
    }
    ~Resampler() {
        if (soxr_ != nullptr)
            calls_.destroy(soxr_);
    }
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    bool failed() const { return failed_; }

    // `input` resampled onto the end of `output`; an empty `input` is the
    // end of the sound, which lets out what the resampler holds back.
    void take(std::span<const float> input, std::vector<float>& output) {
        if (soxr_ == nullptr) {
            output.insert(output.end(), input.begin(), input.end());
            return;
        }
        block_.resize(static_cast<std::size_t>(static_cast<double>(input.size()) * ratio_) + 1024);
        std::size_t offered = 0;
        for (;;) {
            const bool end = input.empty();
            std::size_t used = 0;
            std::size_t made = 0;
            const soxr_error_t error = calls_.process(
                soxr_, end ? nullptr : input.data() + offered, end ? 0 : input.size() - offered,
                end ? nullptr : &used, block_.data(), block_.size(), &made);
            if (error != nullptr) {
                failed_ = true;
                return;
            }
            output.insert(output.end(), block_.begin(),
                          block_.begin() + static_cast<std::ptrdiff_t>(made));
            offered += used;
            if (end ? made == 0 : offered >= input.size())
                return;
        }
    }

private:
    const SoundCalls& calls_;
    double ratio_;
    soxr_t soxr_ = nullptr;
    bool failed_ = false;
    std::vector<float> block_;
};

#ifdef TAVRIN_MPG123_LIBRARY
// The calls of libmpg123 an MP3's decoding makes, found in the library
// loaded by name, as libsndfile's are.
struct MpegCalls {
    decltype(&mpg123_new) create = nullptr;
    decltype(&mpg123_delete) destroy = nullptr;
    decltype(&mpg123_param) param = nullptr;
    decltype(&mpg123_format_none) formatNone = nullptr;
    decltype(&mpg123_format) format = nullptr;
    decltype(&mpg123_rates) rates = nullptr;
    decltype(&mpg123_open_feed) openFeed = nullptr;
    decltype(&mpg123_decode) decode = nullptr;
    decltype(&mpg123_getformat) getFormat = nullptr;
    // The stream's length in frames, as its first frame tells it (a Xing
    // or Info frame) or as estimated from the file's size, which
    // setFileSize tells it. Optional: without them no length is claimed.
    decltype(&mpg123_length) length = nullptr;
    decltype(&mpg123_set_filesize) setFileSize = nullptr;
};

// The name the header gives a call whose offsets are of the system's size
// ("mpg123_length_64" where they are made 64 bits by the build).
#define TAVRIN_CALL_NAME(call) TAVRIN_NAME_OF(call)
#define TAVRIN_NAME_OF(call) #call

// The calls, the first time they are asked for (from any thread); null when
// the library or one of them is missing, and MP3s go through libsndfile.
const MpegCalls* mpegCalls() {
    static const std::optional<MpegCalls> calls = []() -> std::optional<MpegCalls> {
        const platform::SharedLibrary library =
            platform::SharedLibrary::load(TAVRIN_MPG123_LIBRARY);
        if (!library.loaded())
            return std::nullopt;
        MpegCalls found;
        std::string missing;
        library.find("mpg123_new", found.create, missing);
        library.find("mpg123_delete", found.destroy, missing);
        // The name the header gives the call, or the older one.
        found.param = library.call<decltype(found.param)>("mpg123_param2");
        if (found.param == nullptr)
            library.find("mpg123_param", found.param, missing);
        library.find("mpg123_format_none", found.formatNone, missing);
        library.find("mpg123_format", found.format, missing);
        library.find("mpg123_rates", found.rates, missing);
        library.find("mpg123_open_feed", found.openFeed, missing);
        library.find("mpg123_decode", found.decode, missing);
        library.find("mpg123_getformat", found.getFormat, missing);
        found.length = library.call<decltype(found.length)>(TAVRIN_CALL_NAME(mpg123_length));
        found.setFileSize =
            library.call<decltype(found.setFileSize)>(TAVRIN_CALL_NAME(mpg123_set_filesize));
        if (!missing.empty())
            return std::nullopt;
        // Older libraries must be set up once; newer ones need not be.
        if (const auto init = library.call<decltype(&mpg123_init)>("mpg123_init"))
            init();
        return found;
    }();
    return calls ? &*calls : nullptr;
}
#endif

// A sound's frames, read block by block as floats in [-1, 1] (a float
// file's own beyond that, too), its channels interleaved.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    // At most `count` frames into `block`; 0 at the end of the sound.
    virtual std::size_t read(float* block, std::size_t count) = 0;

    int rate = 0;
    std::size_t channels = 0;
    // The frames the header claims; 0 when it claims none.
    std::uint64_t claimed = 0;
};

// What libsndfile reads.
class SndfileSource final : public FrameSource {
public:
    SndfileSource(const SoundCalls& calls, std::string_view bytes, std::uint64_t length)
        : calls_(calls), file_{bytes, static_cast<sf_count_t>(
                                          std::max<std::uint64_t>(length, bytes.size()))} {
        SF_INFO info{};
        sound_.reset(calls.openVirtual(&io_, SFM_READ, &info, &file_));
        if (!sound_ || info.channels < 1)
            return;
        rate = info.samplerate;
        channels = static_cast<std::size_t>(info.channels);
        if (info.frames > 0 && info.frames < SF_COUNT_MAX)
            claimed = static_cast<std::uint64_t>(info.frames);
        calls.command(sound_.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    }

    bool opened() const { return sound_ != nullptr && channels > 0; }

    std::size_t read(float* block, std::size_t count) override {
        const sf_count_t got =
            calls_.readFloatFrames(sound_.get(), block, static_cast<sf_count_t>(count));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

private:
    const SoundCalls& calls_;
    MemoryFile file_;
    SF_VIRTUAL_IO io_{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    std::unique_ptr<SNDFILE, SoundCloser> sound_{nullptr, SoundCloser{calls_.close}};
};

#ifdef TAVRIN_MPG123_LIBRARY
// An MP3, read by libmpg123 itself rather than through libsndfile, which
// leaves the decoder telling every broken frame on standard error: here it
// is told to keep quiet.
class MpegSource final : public FrameSource {
public:
    MpegSource(const MpegCalls& calls, std::string_view bytes, std::uint64_t length)
        : calls_(calls), bytes_(bytes) {
        int error = 0;
        handle_ = calls.create(nullptr, &error);
        if (handle_ == nullptr)
            return;
        calls.param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        calls.param(handle_, MPG123_RESYNC_LIMIT, 1024, 0.0);
        // 16-bit samples at the stream's own rate and channels: more than an
        // 8-bit greeting needs, and what every libmpg123 gives.
        calls.formatNone(handle_);
        const long* rates = nullptr;
        std::size_t count = 0;
        calls.rates(&rates, &count);
        for (std::size_t i = 0; i < count; ++i)
            calls.format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (calls.openFeed(handle_) != MPG123_OK)
            return;
        if (calls.setFileSize != nullptr)
            calls.setFileSize(handle_, static_cast<off_t>(length));
        // Fed until the first frame tells the format.
        for (;;) {
            const int result = decode(nullptr, 0);
            if (result == MPG123_NEW_FORMAT)
                break;
            if (result != MPG123_NEED_MORE && result != MPG123_OK)
                return;
        }
        long streamRate = 0;
        int streamChannels = 0;
        int encoding = 0;
        if (calls.getFormat(handle_, &streamRate, &streamChannels, &encoding) != MPG123_OK ||
            encoding != MPG123_ENC_SIGNED_16 || streamChannels < 1)
            return;
        rate = static_cast<int>(streamRate);
        channels = static_cast<std::size_t>(streamChannels);
        if (calls.length != nullptr)
            claimed = static_cast<std::uint64_t>(std::max<off_t>(0, calls.length(handle_)));
    }
    ~MpegSource() override {
        if (handle_ != nullptr)
            calls_.destroy(handle_);
    }
    MpegSource(const MpegSource&) = delete;
    MpegSource& operator=(const MpegSource&) = delete;

    bool opened() const { return channels > 0; }

    std::size_t read(float* block, std::size_t count) override {
        samples_.resize(count * channels);
        std::size_t frames = 0;
        while (frames < count && !ended_) {
            std::size_t done = 0;
            const int result = decodeInto(samples_.data() + frames * channels,
                                          (count - frames) * channels * sizeof(short), done);
            frames += done / (channels * sizeof(short));
            // A stream that changes its format midway is taken no further.
            if (result != MPG123_OK && result != MPG123_NEED_MORE)
                ended_ = true;
        }
        for (std::size_t i = 0; i < frames * channels; ++i)
            block[i] = static_cast<float>(samples_[i]) / 32768.0F;
        return frames;
    }

private:
    // Decodes into `out`, feeding the next piece of the file when the
    // decoder asks for more; at the end of the file, the end of the stream.
    int decodeInto(short* out, std::size_t bytes, std::size_t& done) {
        int result =
            calls_.decode(handle_, nullptr, 0, reinterpret_cast<unsigned char*>(out), bytes, &done);
        if (result == MPG123_NEED_MORE && done == 0) {
            if (fed_ >= bytes_.size()) {
                ended_ = true;
                return MPG123_DONE;
            }
            result = feedNext(reinterpret_cast<unsigned char*>(out), bytes, done);
        }
        return result;
    }

    int decode(unsigned char* out, std::size_t bytes) {
        std::size_t done = 0;
        const int result = calls_.decode(handle_, nullptr, 0, out, bytes, &done);
        if (result != MPG123_NEED_MORE)
            return result;
        if (fed_ >= bytes_.size())
            return MPG123_DONE;
        return feedNext(out, bytes, done);
    }

    int feedNext(unsigned char* out, std::size_t bytes, std::size_t& done) {
        constexpr std::size_t kPiece = std::size_t{1} << 14;
        const std::size_t piece = std::min(kPiece, bytes_.size() - fed_);
        const auto* in = reinterpret_cast<const unsigned char*>(bytes_.data() + fed_);
        fed_ += piece;
        return calls_.decode(handle_, in, piece, out, bytes, &done);
    }

    const MpegCalls& calls_;
    std::string_view bytes_;
    std::size_t fed_ = 0;
    mpg123_handle* handle_ = nullptr;
    bool ended_ = false;
    std::vector<short> samples_;
};
#endif

// The sound mixed down to one channel and brought to the greeting's rate,
// one sample for every 22050 of a second it lasts, in `greeting`'s place;
// or the problem that stopped it.
SoundProblem decodeGreeting(const SoundCalls& calls, std::string_view bytes, std::uint64_t length,
                            const std::atomic<bool>* cancel, std::vector<float>& greeting,
                            std::optional<double>& claimedSeconds) {
    const auto head =
        std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       std::min<std::size_t>(bytes.size(), 16));
    const SoundKind kind = soundKindOf(head);
    const bool flac = kind == SoundKind::Mp3 && flacBehindTag(bytes);
    if (kind == SoundKind::None || (kind == SoundKind::Mp3 && !flac && !mpegFramesFollow(bytes)))
        return SoundProblem::NotASound;

    std::unique_ptr<FrameSource> source;
#ifdef TAVRIN_MPG123_LIBRARY
    if (const MpegCalls* mpeg = mpegCalls(); kind == SoundKind::Mp3 && !flac && mpeg != nullptr) {
        auto mp3 = std::make_unique<MpegSource>(*mpeg, bytes, length);
        if (!mp3->opened())
            return SoundProblem::NotASound;
        source = std::move(mp3);
    }
#endif
    if (!source) {
        auto other = std::make_unique<SndfileSource>(calls, bytes, length);
        if (!other->opened())
            return SoundProblem::NotASound;
        source = std::move(other);
    }
    // A rate no recorder uses is a header that only claims to be a sound:
    // below 1 kHz there is no voice to hear, and resampling a few bytes from
    // 1 Hz would make hours of greeting.
    if (source->channels > 1024 || source->rate < kLowestRate || source->rate > kHighestRate)
        return SoundProblem::NotASound;
    const int rate = source->rate;
    const std::size_t channels = source->channels;
    // The most frames of the sound's own that make a greeting.
    const auto mostFrames =
        static_cast<std::uint64_t>(std::ceil(kMaxGreetingSeconds * static_cast<double>(rate)));
    // The header's frame count only words a refusal and sizes the greeting's
    // memory, never beyond the longest greeting's.
    if (source->claimed > mostFrames)
        claimedSeconds = static_cast<double>(source->claimed) / static_cast<double>(rate);
    const std::uint64_t expected = std::min(source->claimed, mostFrames);
    greeting.reserve(static_cast<std::size_t>(static_cast<double>(expected) * kGreetingSampleRate /
                                              static_cast<double>(rate)) +
                     1024);

    Resampler resampler(calls, rate);
    if (resampler.failed())
        return SoundProblem::NotASound;
    constexpr std::size_t kBlockFrames = 8192;
    std::vector<float> block(kBlockFrames * channels);
    std::vector<float> mono(kBlockFrames);
    std::uint64_t frames = 0;
    for (;;) {
        if (stopped(cancel))
            return SoundProblem::Cancelled;
        const std::size_t read = source->read(block.data(), kBlockFrames);
        if (read == 0)
            break;
        frames += static_cast<std::uint64_t>(read);
        if (frames > mostFrames)
            return SoundProblem::TooLong;
        for (std::size_t frame = 0; frame < read; ++frame) {
            const float* samples = block.data() + frame * channels;
            // A float file may hold samples that are no number, endless or
            // far beyond full scale. The first two are silence; the rest is
            // clipped to full scale here, where the greeting would clip it
            // anyway, so that the resampler's sums stay numbers.
            float mixed = 0.0F;
            for (std::size_t channel = 0; channel < channels; ++channel)
                if (std::isfinite(samples[channel]))
                    mixed += std::clamp(samples[channel], -1.0F, 1.0F);
            mono[frame] = mixed / static_cast<float>(channels);
        }
        resampler.take(std::span<const float>(mono.data(), read), greeting);
        if (resampler.failed())
            return SoundProblem::NotASound;
    }
    resampler.take({}, greeting);
    if (resampler.failed())
        return SoundProblem::NotASound;
    const auto samples = static_cast<std::size_t>(std::llround(
        static_cast<double>(frames) * kGreetingSampleRate / static_cast<double>(rate)));
    // Less than one sample of the greeting is no sound at all.
    if (samples == 0)
        return SoundProblem::NotASound;
    // The last fraction of a sample the resampler may keep back is silence.
    greeting.resize(samples, 0.0F);
    return SoundProblem::None;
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

GreetingSound greetingUnguarded(std::string_view file, std::uint64_t length,
                                const SoundLibraries& libraries, const std::atomic<bool>* cancel) {
    GreetingSound greeting;
    if (libraries.calls() == nullptr) {
        greeting.problem = SoundProblem::LibraryMissing;
        greeting.libraryFailure = libraries.failure();
        return greeting;
    }
    std::vector<float> resampled;
    greeting.problem = decodeGreeting(*libraries.calls(), file, length, cancel, resampled,
                                      greeting.claimedSeconds);
    if (greeting.problem != SoundProblem::TooLong)
        greeting.claimedSeconds.reset();
    if (greeting.problem != SoundProblem::None)
        return greeting;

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
    resampled = {};
    greeting.frames = samples.size();
    greeting.wav = canonicalWav(samples);
    return greeting;
}

} // namespace

GreetingSound greetingFromBytes(std::string_view file, const std::atomic<bool>* cancel) {
    return greetingFromBytes(file, SoundLibraries::installed(), cancel);
}

GreetingSound greetingFromBytes(std::string_view file, const SoundLibraries& libraries,
                                const std::atomic<bool>* cancel) {
    try {
        return greetingUnguarded(file, file.size(), libraries, cancel);
    } catch (const std::bad_alloc&) {
        return refusal(SoundProblem::OutOfMemory);
    }
}

GreetingSound greetingFromFile(const std::string& path, const std::atomic<bool>* cancel) {
    // A sound too long for a greeting usually shows it in its first
    // megabytes; only one that does not is read on, up to the limit.
    constexpr std::uint64_t kFirstRead = std::uint64_t{16} << 20;
    try {
        platform::InputFile input(path);
        const std::optional<std::uint64_t> size = platform::fileSize(input.path());
        std::string bytes;
        std::vector<char> buffer(std::size_t{1} << 16);
        bool ended = false;
        for (const std::uint64_t most : {kFirstRead, kMaxSoundFileBytes}) {
            bytes.reserve(static_cast<std::size_t>(std::min(size.value_or(0), most)));
            // A byte beyond `most` tells the file goes on; it is kept for
            // the next read.
            while (!ended && bytes.size() <= most) {
                if (stopped(cancel))
                    return refusal(SoundProblem::Cancelled);
                const std::size_t got = input.readSome(buffer.data(), buffer.size());
                ended = got == 0;
                bytes.append(buffer.data(), got);
            }
            const bool cut = bytes.size() > most;
            const std::string_view read(
                bytes.data(),
                static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), most)));
            GreetingSound greeting = greetingUnguarded(
                read, cut ? std::max<std::uint64_t>(size.value_or(0), bytes.size()) : read.size(),
                SoundLibraries::installed(), cancel);
            // What the first bytes of a file gave is not the whole sound.
            if (!cut || (greeting.problem != SoundProblem::None &&
                         greeting.problem != SoundProblem::NotASound))
                return greeting;
        }
        // Even the most the program reads held less than the longest
        // greeting.
        return refusal(SoundProblem::FileTooLarge);
    } catch (const platform::IoFailure& failure) {
        GreetingSound greeting;
        greeting.problem = SoundProblem::Unreadable;
        greeting.readFailure = failure;
        return greeting;
    } catch (const std::bad_alloc&) {
        return refusal(SoundProblem::OutOfMemory);
    }
}

void stopSoundConversions() noexcept {
    stopAll.store(true, std::memory_order_relaxed);
}

} // namespace tavrin::media
