#pragma once

#include "media/JpegDecode.h"

#include <string>

// The logo size chooser's words.
namespace tavrin {

std::string chooserTitle();

// The caption of the button that chooses logos of `size` pixels a side.
std::string sizeCaption(int size);

// The chooser's picture could not be shown, for the reason `failure`; when
// libjpeg is missing, `library` says what the system said of it.
std::string chooserPictureFailureText(media::JpegFailure failure, const std::string& library = {});

} // namespace tavrin
