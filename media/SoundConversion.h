#pragma once

#include "platform/IoFailure.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Any sound the build's libsndfile reads made into the greeting the game
// takes: mono, 22050 Hz, 8-bit unsigned PCM in a canonical WAV.
namespace tavrin::media {

inline constexpr unsigned kGreetingSampleRate = 22050;

// A greeting longer than this is downloaded by every player with the
// package: the user is told its length and size before it goes in.
inline constexpr double kLongGreetingSeconds = 10.0;

// The longest greeting made. The game sends the package, greeting inside, to
// every player who joins and does not have it yet, at the few kilobytes a
// second a server gives each download: a minute of greeting is 1.3 MB, a
// minute or more of waiting on a modest server before the player plays, and
// more than any greeting needs. Anything longer is refused with its length.
inline constexpr double kMaxGreetingSeconds = 60.0;

// The most of a sound's file read. A minute of sound takes less even at
// 192 kHz in 32-bit floats on two channels (92 MB); a larger file is judged
// on its first bytes alone, which must already hold more than a minute.
inline constexpr std::uint64_t kMaxSoundFileBytes = std::uint64_t{128} << 20;
inline constexpr int kMaxSoundFileMegabytes = static_cast<int>(kMaxSoundFileBytes >> 20);

enum class SoundProblem {
    None,
    // The file could not be read; `readFailure` says why.
    Unreadable,
    // The file holds no sound the build's libsndfile reads, no sample at
    // all, or claims a rate outside 1 kHz to 768 kHz.
    NotASound,
    // libsndfile or libsoxr could not be loaded; `libraryFailure` says why.
    LibraryMissing,
    // The sound lasts longer than kMaxGreetingSeconds; `claimedSeconds`
    // says how long its header claims, when it claims more.
    TooLong,
    // The file is larger than kMaxSoundFileBytes and its first bytes hold
    // less than the longest greeting.
    FileTooLarge,
    // The memory for it could not be had.
    OutOfMemory,
    // Stopped at the caller's request (or stopSoundConversions()).
    Cancelled,
};

struct GreetingSound {
    SoundProblem problem = SoundProblem::None;
    std::optional<platform::IoFailure> readFailure;
    // Which library is missing and why, in the system's words.
    std::string libraryFailure;
    // The whole WAV file, header included.
    std::string wav;
    // Samples at 22050 Hz.
    std::uint64_t frames = 0;
    // For TooLong: the length the sound's header claims, in seconds, when
    // that is over the limit. The claim only words the refusal: the refusal
    // itself comes of the samples decoded, a header can claim anything.
    std::optional<double> claimedSeconds;

    bool converted() const { return problem == SoundProblem::None; }
    double seconds() const { return static_cast<double>(frames) / kGreetingSampleRate; }
    // What the greeting adds to the package, which carries it whole.
    std::size_t addedBytes() const { return wav.size(); }
    bool isLong() const { return seconds() > kLongGreetingSeconds; }
};

// The greeting made of the sound file whose bytes are `file`: its channels
// mixed down to one, resampled to 22050 Hz and brought to 8 bits with a light
// triangular dither. The dither's noise is the same on every run, so the same
// sound always gives the same bytes.
//
// The sound is decoded in blocks and the decoding stops as soon as it passes
// kMaxGreetingSeconds, whatever its header claims, so that memory and time
// stay bounded for any file; it also stops, giving Cancelled, at the first
// block after `cancel` (or stopSoundConversions()) is set. Running out of
// memory gives OutOfMemory, never an exception. Only files that begin as a
// sound does (soundKindOf) are handed to the decoders, which would tell
// their troubles with anything else on standard error. Safe on any thread.
GreetingSound greetingFromBytes(std::string_view file, const std::atomic<bool>* cancel = nullptr);

class SoundLibraries;
// The same with these libraries rather than those the program was built
// with.
GreetingSound greetingFromBytes(std::string_view file, const SoundLibraries& libraries,
                                const std::atomic<bool>* cancel = nullptr);

// The same for the file at `path`, of which at most kMaxSoundFileBytes are
// read.
GreetingSound greetingFromFile(const std::string& path, const std::atomic<bool>* cancel = nullptr);

// Stops every conversion running in the process at its next block, and
// every one started later (the command line's Ctrl+C: the program is
// ending). Only sets a lock-free flag, so a signal handler may call it.
void stopSoundConversions() noexcept;

} // namespace tavrin::media
