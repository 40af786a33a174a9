#pragma once

#include "media/Picture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The logo's palette: a median cut of the picture's colours, then rounds of
// k-means, in which each colour goes to its nearest entry and each entry
// moves to the mean of its colours, spread over the machine's cores. The
// sums are whole numbers and each colour's entry depends on the entries
// alone, so the palette comes out the same on any number of threads.
namespace tavrin::media {

// The pixels of one colour: how many, and the sums of their channels.
struct ColourGroup {
    std::uint64_t r = 0, g = 0, b = 0;
    std::uint64_t count = 0;
};

// The pixels of `rgba` (red, green, blue and alpha) whose alpha is 255, a
// group for each colour, in an order that depends on the colours alone.
std::vector<ColourGroup> opaqueColours(std::span<const std::uint8_t> rgba);

// A first palette of at most `entries` entries: the colours cut into boxes,
// each time the box of the largest squared error at the weighted median of
// its most spread channel, each entry the mean of a box. Each colour has an
// entry of its own when there are no more colours than entries.
std::vector<Rgb> medianCut(std::span<const ColourGroup> colours, std::size_t entries);

// `palette` after at most `rounds` rounds over `colours`, fewer when a round
// moves no colour to another entry. An entry no colour is nearest to stays
// where it is. `threads` is how many threads may share the work, the calling
// one among them; the result does not depend on it.
std::vector<Rgb> refinePalette(std::span<const ColourGroup> colours, std::span<const Rgb> palette,
                               int rounds, unsigned threads);

// How many threads the quantiser shares its work among on this machine.
unsigned quantizerThreads();

} // namespace tavrin::media
