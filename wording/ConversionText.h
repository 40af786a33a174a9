#pragma once

#include <string>

// The offer to convert a picture the game cannot take into its PCX.
namespace tavrin {

// The question put when a chosen picture is not a PCX the game can take.
std::string conversionQuestionText();

// The title of the dialog that asks where the converted picture goes.
std::string conversionSaveTitleText();

// The picture could not be made into the game's PCX.
std::string conversionFailedText();

} // namespace tavrin
