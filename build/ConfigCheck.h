#pragma once

#include "build/ConfigFormat.h"

#include <string>
#include <string_view>

namespace tavrin::build {

// Whether the patch can add a package to the game configuration `bytes`, and
// when it cannot, what stands in the way, so the user can mend it.
struct ConfigurationCheck {
    enum class Problem {
        None,
        // Written in UTF-16: the patch reads bytes, and finds no line at all.
        Utf16,
        // The anchor is the first line, behind a UTF-8 byte-order mark: the
        // patch reads the mark as part of the line and does not see the anchor.
        ByteOrderMark,
        // The anchor line comes after a byte 26, where the patch stops reading.
        AnchorAfterEnd,
        // A line that is almost the anchor: `seen` is that line.
        NearMatch,
        // No line like the anchor at all.
        NoAnchor,
    };
    Problem problem = Problem::None;
    std::string seen;
};

ConfigurationCheck checkConfiguration(std::string_view bytes);

} // namespace tavrin::build
