#pragma once

#include <string>

// The logo size chooser's words.
namespace tavrin {

std::string chooserTitle();

// The caption of the button that chooses logos of `size` pixels a side.
std::string sizeCaption(int size);

// The chooser's picture could not be shown, for the reason `detail`.
std::string chooserPictureFailureText(const std::string& detail);

} // namespace tavrin
