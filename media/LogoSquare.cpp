#include "media/LogoSquare.h"

#include <algorithm>
#include <cstdint>

namespace tavrin::media {

int logoEdge(int width, int height) {
    const int longer = std::max(width, height);
    for (const int edge : {256, 128})
        if (longer >= edge)
            return edge;
    return 64;
}

Placement placeInSquare(int width, int height, int edge) {
    const auto scaled = [edge](int side, int longer) {
        // Rounded to the nearest pixel, in integers so no size is off by one
        // from one machine to another.
        const std::int64_t exact = std::int64_t{side} * edge * 2 / longer;
        return std::max(1, static_cast<int>((exact + 1) / 2));
    };
    Placement placement;
    if (width <= 0 || height <= 0)
        return placement;
    if (width >= height) {
        placement.width = edge;
        placement.height = scaled(height, width);
    } else {
        placement.width = scaled(width, height);
        placement.height = edge;
    }
    placement.x = (edge - placement.width) / 2;
    placement.y = (edge - placement.height) / 2;
    return placement;
}

} // namespace tavrin::media
