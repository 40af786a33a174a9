#pragma once

#include "media/SoundConversion.h"
#include "media/WavCheck.h"

#include <cstddef>
#include <optional>
#include <string>

// The offer to convert a sound the game cannot take into its greeting, in
// the wizard and on the command line.
namespace tavrin {

// The question put when a chosen sound is not a WAV the game can take.
std::string soundConversionQuestionText();

// The same for a sound of another kind than WAV (`kind`), which is no
// refused WAV: the one box it earns.
std::string otherSoundQuestionText(media::SoundKind kind);

// The command line: a sound of another kind than WAV, not converted.
std::string otherSoundText(media::SoundKind kind);

// The progress box's text while a sound is converted.
std::string soundConvertingText();

// Why a sound was not made into a greeting, for the problems of its own
// (too long, too large, no memory); empty for the others.
std::string greetingRefusalText(const media::GreetingSound& greeting);

// The title of the dialog that asks where the converted sound goes.
std::string soundConversionSaveTitleText();

// The sound could not be made into the game's WAV: the file holds no sound
// the program reads.
std::string soundConversionFailedText();
// The conversion cannot run: libsndfile or libsoxr, which it needs, could not
// be loaded; `reason` is the system's.
std::string soundLibraryMissingText(const std::string& reason);

// What a converted greeting of `seconds` adds to the package, `bytes`, which
// every player downloads.
std::string greetingWeightText(double seconds, std::size_t bytes);

// The question put before a long greeting goes on: its weight, then whether
// to keep it.
std::string longGreetingQuestionText(double seconds, std::size_t bytes);

// The command line: a sound the game cannot take, not converted.
std::string needsSoundConversionText(const std::string& sound);

// The command line: the converted sound would replace an existing file that
// holds something else.
std::string soundTargetExistsText(const std::string& target);

// The command line: the sound was converted into `target`.
std::string soundConvertedText(const std::string& target);

} // namespace tavrin
