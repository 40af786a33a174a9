#pragma once

// What differs between the systems the program is built for, given as facts,
// so that the layers above act on them and word them without a conditional of
// their own.
namespace tavrin::platform {

// Whether the sound library the program loads here reads compressed sounds
// (FLAC, Ogg Vorbis, MP3). The system's own libsndfile carries those codecs;
// the one laid beside the Windows program is built without them.
#ifdef _WIN32
inline constexpr bool kSoundLibraryReadsCompressed = false;
#else
inline constexpr bool kSoundLibraryReadsCompressed = true;
#endif

} // namespace tavrin::platform
