/*
 * Paints an emblem by evaluating shapes at points, then reduces the result to a palette. drawLogo
 * averages 16 calls of shade per pixel, hands the colours of the pixels the emblem touches to
 * medianCut, and gives each of those pixels its nearest palette entry. Pixels it does not touch
 * keep index 0, so the coverage flag from shade decides both which colours are counted and which
 * pixels are searched.
 */
#include "tools/mkmedia/LogoPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavrin::mkmedia {

namespace {

struct Colour {
    double r, g, b;
};

// Clamping t holds the end colours beyond the gradient instead of running past them.
Colour mix(Colour a, Colour b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(Colour c, double factor) {
    return {c.r * factor, c.g * factor, c.b * factor};
}

constexpr Colour kBackground{16, 20, 44};
constexpr Colour kGold{214, 162, 44};
constexpr Colour kRedCentre{190, 36, 30};
constexpr Colour kRedEdge{92, 10, 22};
constexpr Colour kLetterTop{255, 251, 236};
constexpr Colour kLetterBottom{236, 196, 112};
constexpr Colour kOutline{48, 8, 10};

// Signed distances, negative inside; the picture spans -1..1 on both axes,
// y growing downwards.
double boxDistance(double x, double y, double left, double top, double right, double bottom) {
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double dx = std::abs(x - cx) - (right - left) / 2;
    const double dy = std::abs(y - cy) - (bottom - top) / 2;
    // Outside, this is the distance to the nearest side or corner. Inside, both terms are 0 and
    // the larger of dx and dy, the nearest side, counts: half sizes 0.07 and 0.27 give -0.07 at
    // the centre.
    const double outside = std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
    return outside + std::min(std::max(dx, dy), 0.0);
}

double lowerRingDistance(double x, double y, double cx, double cy, double outer, double inner) {
    const double r = std::hypot(x - cx, y - cy);
    // Negative only between the two radii: with 0.24 and 0.10, r = 0.17 gives -0.07.
    const double ring = std::max(r - outer, inner - r);
    if (y >= cy)
        return ring;
    // Above the centre line the half ring is cut flat.
    return std::max(ring, cy - y);
}

// The minimum of several distances joins their shapes. The half ring starts at y = 0.16, where the
// two stems end, and its radii 0.24 and 0.10 around x = -0.28 meet their sides at -0.52, -0.38,
// -0.18 and -0.04. Moving one shape means moving the others with it.
double lettersDistance(double x, double y) {
    const double u = std::min({boxDistance(x, y, -0.52, -0.38, -0.38, 0.16),
                               boxDistance(x, y, -0.18, -0.38, -0.04, 0.16),
                               lowerRingDistance(x, y, -0.28, 0.16, 0.24, 0.10)});
    const double t = std::min(boxDistance(x, y, 0.04, -0.38, 0.52, -0.24),
                              boxDistance(x, y, 0.21, -0.24, 0.35, 0.40));
    return std::min(u, t);
}

constexpr double kRimOuter = 0.88;
constexpr double kRimInner = 0.76;
constexpr double kOutlineWidth = 0.04;
constexpr double kShadowShift = 0.045;

// The colour at one point, and whether the emblem covers it.
Colour shade(double x, double y, bool& covered) {
    const double r = std::hypot(x, y);
    covered = r <= kRimOuter;
    if (!covered)
        return kBackground;
    const double angle = std::atan2(y, x);
    if (r > kRimInner) {
        // A bevelled rim: the outer half catches the light from the top
        // left, the inner half faces away from it.
        const double across = (r - kRimInner) / (kRimOuter - kRimInner);
        // The outward direction times the unit vector (-0.6, -0.8): 1 where the rim points to the
        // upper left, -1 opposite. The gold is thus scaled by 0.52 to 1.12, and its red channel
        // stays below 255.
        const double facing = -(std::cos(angle) * 0.6 + std::sin(angle) * 0.8);
        const double light = across > 0.5 ? facing : -facing;
        return scaled(kGold, 0.82 + 0.3 * light);
    }
    // Eight rays around the centre, weighted 0 to 1; the factor below fades them out towards the
    // rim.
    const double rays = 0.5 + 0.5 * std::cos(8 * angle + std::numbers::pi / 8);
    Colour colour = mix(kRedCentre, kRedEdge, r / kRimInner);
    colour = mix(colour, scaled(colour, 1.25), rays * (1 - r / kRimInner));
    const double letters = lettersDistance(x, y);
    // The tests run from front to back: letters, outline, shadow, field. The letters span y from
    // -0.38 to 0.40, so the gradient runs from 0 to 1 over 0.78.
    if (letters < 0)
        return mix(kLetterTop, kLetterBottom, (y + 0.38) / 0.78);
    if (letters < kOutlineWidth)
        return kOutline;
    // Looking up the point shifted back to the upper left moves the shadow to the lower right.
    if (lettersDistance(x - kShadowShift, y - kShadowShift) < kOutlineWidth)
        return scaled(colour, 0.55);
    return colour;
}

Rgb toRgb(Colour c) {
    const auto channel = [](double v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// Median cut: the box of colours with the widest channel is split at its
// median until the palette is full; each box gives its mean colour.
std::vector<Rgb> medianCut(std::vector<Rgb> colours, std::size_t count) {
    using Range = std::pair<std::size_t, std::size_t>;
    // Each box is a half-open index range into colours. A split reorders entries only inside its
    // own range, so the other boxes stay valid.
    std::vector<Range> boxes{{0, colours.size()}};
    const auto spread = [&](const Range& box, int& channelOut) {
        // Starting below 0 makes the first channel win even at width 0, so channelOut gets set.
        int best = -1;
        for (int channel = 0; channel < 3; ++channel) {
            int low = 255, high = 0;
            for (std::size_t i = box.first; i < box.second; ++i) {
                const int value = channel == 0   ? colours[i].r
                                  : channel == 1 ? colours[i].g
                                                 : colours[i].b;
                low = std::min(low, value);
                high = std::max(high, value);
            }
            if (high - low > best) {
                best = high - low;
                channelOut = channel;
            }
        }
        return best;
    };
    while (boxes.size() < count) {
        int widest = 0, widestChannel = 0;
        std::size_t widestBox = boxes.size();
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].second - boxes[b].first < 2)
                continue;
            int channel = 0;
            const int width = spread(boxes[b], channel);
            // A box of identical colours has width 0 and is never chosen. When no box can be split
            // the loop ends early, and the palette comes out shorter than count.
            if (width > widest) {
                widest = width;
                widestChannel = channel;
                widestBox = b;
            }
        }
        if (widestBox == boxes.size())
            break;
        const Range box = boxes[widestBox];
        const auto key = [widestChannel](const Rgb& c) {
            return widestChannel == 0 ? c.r : widestChannel == 1 ? c.g : c.b;
        };
        const auto begin = colours.begin() + static_cast<std::ptrdiff_t>(box.first);
        const auto end = colours.begin() + static_cast<std::ptrdiff_t>(box.second);
        // With at least two entries both halves are non-empty, so the mean below has something to
        // divide by: five entries split into two and three.
        const auto middle = begin + (end - begin) / 2;
        std::nth_element(begin, middle, end,
                         [&](const Rgb& a, const Rgb& b) { return key(a) < key(b); });
        const std::size_t split = box.first + static_cast<std::size_t>(middle - begin);
        boxes[widestBox] = {box.first, split};
        boxes.push_back({split, box.second});
    }
    std::vector<Rgb> palette;
    for (const Range& box : boxes) {
        double r = 0, g = 0, b = 0;
        for (std::size_t i = box.first; i < box.second; ++i) {
            r += colours[i].r;
            g += colours[i].g;
            b += colours[i].b;
        }
        const double n = static_cast<double>(box.second - box.first);
        palette.push_back(toRgb({r / n, g / n, b / n}));
    }
    return palette;
}

// A weighted square, left without a root because it is only compared. Its largest value, 9 * 255 *
// 255 = 585225, fits an int.
int distance(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr * 3 + dg * dg * 4 + db * db * 2;
}

} // namespace

IndexedPicture drawLogo(int edge) {
    constexpr int kSamples = 4;
    std::vector<Rgb> colours(static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge));
    std::vector<bool> emblem(colours.size());
    for (int py = 0; py < edge; ++py) {
        for (int px = 0; px < edge; ++px) {
            Colour sum{0, 0, 0};
            bool any = false;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid in the pixel: for edge 128 the
                    // first lies at 0.125 / 128 * 2 - 1, about -0.998.
                    const double x = ((px + (sx + 0.5) / kSamples) / edge) * 2 - 1;
                    const double y = ((py + (sy + 0.5) / kSamples) / edge) * 2 - 1;
                    bool covered = false;
                    const Colour c = shade(x, y, covered);
                    // One covered sample is enough, so rim pixels blended with the background
                    // still count as emblem.
                    any = any || covered;
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            const std::size_t at = static_cast<std::size_t>(py * edge + px);
            colours[at] = toRgb(scaled(sum, 1.0 / (kSamples * kSamples)));
            emblem[at] = any;
        }
    }

    // Repeated colours stay in the list, so common ones weigh more in the medians and means.
    // Untouched background pixels stay out and use up no entry.
    std::vector<Rgb> emblemColours;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (emblem[i])
            emblemColours.push_back(colours[i]);
    }
    IndexedPicture picture;
    picture.width = edge;
    picture.height = edge;
    picture.palette[0] = toRgb(kBackground);
    // One less than the palette size, because entry 0 is already taken by the background.
    const std::vector<Rgb> found = medianCut(emblemColours, picture.palette.size() - 1);
    std::copy(found.begin(), found.end(), picture.palette.begin() + 1);
    const std::size_t used = found.size() + 1;

    picture.pixels.resize(colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (!emblem[i])
            continue;
        // The search starts at 1, so an emblem pixel can't become transparent even if entry 0 is
        // closer. It stops at used, as later entries were not filled here; ties keep the lower
        // index.
        std::size_t best = 1;
        for (std::size_t p = 2; p < used; ++p) {
            if (distance(colours[i], picture.palette[p]) <
                distance(colours[i], picture.palette[best]))
                best = p;
        }
        picture.pixels[i] = static_cast<std::uint8_t>(best);
    }
    return picture;
}

} // namespace tavrin::mkmedia
