#pragma once

// Where a picture goes in the logo's square: the game takes the logo as a
// square of 64, 128 or 256 pixels.
namespace tavrin::media {

// The square's side for a picture of `width` x `height`: the largest allowed
// side that is not larger than the picture's longer side, and 64 for a
// smaller picture, which is then enlarged.
int logoEdge(int width, int height);

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Placement&) const = default;
};

// The picture scaled to fit the square of `edge` with its proportions kept
// (its longer side fills the square, the shorter one is rounded and at least
// one pixel) and centred; the rest of the square is left empty.
Placement placeInSquare(int width, int height, int edge);

} // namespace tavrin::media
