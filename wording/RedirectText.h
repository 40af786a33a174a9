#pragma once

#include "build/Redirect.h"
#include "wording/Retry.h"

#include <string>

// The redirect file, NAME.u.uz, in the user's words.
namespace tavrin {

// The offer on the last step and its option on the command line.
std::string redirectOfferCaption();

// What came of making it for the package `name`: where the file is and
// where it goes, or why there is none. `file` is the path as the user finds
// it; empty for a file that could not be read or written, which the
// front-end words (`ioFailure`). `retry`: what the user does once a held
// game folder is free or mended.
std::string redirectOutcomeText(const build::RedirectOutcome& outcome, const std::string& name,
                                const std::string& file, Retry retry = Retry::RedirectButton);

} // namespace tavrin
