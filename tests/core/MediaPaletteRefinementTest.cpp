// The palette's rounds of k-means: entries at the means of their colours,
// the same on any number of threads.
#include "media/PaletteRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tavrin::media {
namespace {

std::vector<std::uint8_t> rgbaOf(const std::vector<std::array<std::uint8_t, 4>>& pixels) {
    std::vector<std::uint8_t> rgba;
    for (const auto& p : pixels)
        rgba.insert(rgba.end(), p.begin(), p.end());
    return rgba;
}

bool same(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(OpaqueColours, CountsAndSumsEachOpaqueColourOnce) {
    const std::vector<std::uint8_t> rgba = rgbaOf({{10, 20, 30, 255},
                                                   {200, 0, 5, 255},
                                                   {10, 20, 30, 255},
                                                   {10, 20, 30, 254},
                                                   {200, 0, 5, 0},
                                                   {10, 20, 31, 255},
                                                   {10, 20, 30, 255}});
    const std::vector<ColourGroup> colours = opaqueColours(rgba);
    ASSERT_EQ(colours.size(), 3u);
    // By colour: (10, 20, 30) three times, (10, 20, 31) once, (200, 0, 5) once.
    EXPECT_EQ(colours[0].count, 3u);
    EXPECT_EQ(colours[0].r, 30u);
    EXPECT_EQ(colours[0].g, 60u);
    EXPECT_EQ(colours[0].b, 90u);
    EXPECT_EQ(colours[1].count, 1u);
    EXPECT_EQ(colours[1].b, 31u);
    EXPECT_EQ(colours[2].count, 1u);
    EXPECT_EQ(colours[2].r, 200u);
}

TEST(OpaqueColours, DependOnTheColoursNotOnWhereThePixelsAre) {
    std::vector<std::array<std::uint8_t, 4>> pixels;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> channel(0, 7);
    for (int i = 0; i < 5000; ++i)
        pixels.push_back({static_cast<std::uint8_t>(channel(random) * 36),
                          static_cast<std::uint8_t>(channel(random)),
                          static_cast<std::uint8_t>(channel(random) * 3), 255});
    const std::vector<ColourGroup> before = opaqueColours(rgbaOf(pixels));
    std::shuffle(pixels.begin(), pixels.end(), random);
    const std::vector<ColourGroup> after = opaqueColours(rgbaOf(pixels));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].count, before[i].count) << "group " << i;
        EXPECT_EQ(after[i].r, before[i].r) << "group " << i;
        EXPECT_EQ(after[i].g, before[i].g) << "group " << i;
        EXPECT_EQ(after[i].b, before[i].b) << "group " << i;
    }
}

// Two clouds of colours and a palette of two entries, both started nearer
// the first cloud: the entries end at the clouds' means, rounded.
TEST(RefinePalette, TakesEachEntryToTheMeanOfItsColours) {
    std::vector<std::array<std::uint8_t, 4>> pixels;
    for (std::uint8_t d = 0; d < 5; ++d) {
        pixels.push_back({static_cast<std::uint8_t>(20 + d), 20, 20, 255});
        pixels.push_back({200, static_cast<std::uint8_t>(100 + 2 * d), 50, 255});
    }
    pixels.push_back({200, 100, 50, 255}); // the second cloud: 11 pixels
    const std::vector<ColourGroup> colours = opaqueColours(rgbaOf(pixels));
    const std::vector<Rgb> start{{0, 0, 0}, {60, 60, 60}};
    const std::vector<Rgb> palette = refinePalette(colours, start, 10, 1);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_TRUE(same(palette[0], Rgb{22, 20, 20})) << int{palette[0].r};
    // Green: (100 + 102 + 104 + 106 + 108 + 100) / 6 = 103.33.
    EXPECT_TRUE(same(palette[1], Rgb{200, 103, 50})) << int{palette[1].g};
}

TEST(RefinePalette, LeavesAnEntryNoColourIsNearestToWhereItIs) {
    const std::vector<std::uint8_t> rgba = rgbaOf({{10, 10, 10, 255}, {12, 10, 10, 255}});
    const std::vector<Rgb> start{{0, 0, 0}, {250, 250, 250}};
    const std::vector<Rgb> palette = refinePalette(opaqueColours(rgba), start, 10, 1);
    ASSERT_EQ(palette.size(), 2u);
    EXPECT_TRUE(same(palette[0], Rgb{11, 10, 10}));
    EXPECT_TRUE(same(palette[1], Rgb{250, 250, 250}));
}

TEST(RefinePalette, KeepsAPaletteOfThePicturesOwnColours) {
    const std::vector<Rgb> own{{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {0, 0, 0}};
    std::vector<std::array<std::uint8_t, 4>> pixels;
    for (int i = 0; i < 400; ++i) {
        const Rgb& c = own[static_cast<std::size_t>(i * 7 % 4)];
        pixels.push_back({c.r, c.g, c.b, 255});
    }
    const std::vector<Rgb> palette = refinePalette(opaqueColours(rgbaOf(pixels)), own, 10, 4);
    ASSERT_EQ(palette.size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_TRUE(same(palette[i], own[i])) << "entry " << i;
}

// A photograph's worth of colours: tens of thousands, in many blocks.
std::vector<ColourGroup> grainyColours() {
    std::vector<std::uint8_t> rgba;
    std::mt19937 random(5);
    std::normal_distribution<double> grain(0.0, 7.0);
    const auto channel = [&](double c) {
        return static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(std::lround(c + grain(random))), 0, 255));
    };
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const double u = x / 256.0, v = y / 256.0;
            rgba.insert(rgba.end(), {channel(40 + 190 * u), channel(30 + 170 * v * u),
                                     channel(220 - 150 * v), 255});
        }
    return opaqueColours(rgba);
}

// The start a quantiser might give: a coarse grid of colours.
std::vector<Rgb> gridPalette() {
    std::vector<Rgb> palette;
    for (int r = 0; r < 7; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({static_cast<std::uint8_t>(r * 42),
                                   static_cast<std::uint8_t>(g * 51),
                                   static_cast<std::uint8_t>(b * 51)});
    return palette;
}

double squaredError(const std::vector<ColourGroup>& colours, const std::vector<Rgb>& palette) {
    double total = 0;
    for (const ColourGroup& c : colours) {
        const auto n = static_cast<double>(c.count);
        const double r = static_cast<double>(c.r) / n, g = static_cast<double>(c.g) / n,
                     b = static_cast<double>(c.b) / n;
        double best = std::numeric_limits<double>::infinity();
        for (const Rgb& p : palette)
            best =
                std::min(best, std::pow(p.r - r, 2) + std::pow(p.g - g, 2) + std::pow(p.b - b, 2));
        total += best * n;
    }
    return total;
}

TEST(RefinePalette, BringsThePaletteCloserToThePictureRoundByRound) {
    const std::vector<ColourGroup> colours = grainyColours();
    ASSERT_GT(colours.size(), 20000u);
    const std::vector<Rgb> start = gridPalette();
    const double before = squaredError(colours, start);
    const double afterTwo = squaredError(colours, refinePalette(colours, start, 2, 1));
    const double afterTen = squaredError(colours, refinePalette(colours, start, 10, 1));
    EXPECT_LT(afterTwo, before * 0.8);
    EXPECT_LT(afterTen, afterTwo);
}

TEST(MedianCut, GivesEachColourItsOwnEntryWhenThereIsRoom) {
    const std::vector<std::uint8_t> rgba =
        rgbaOf({{250, 10, 10, 255}, {10, 250, 10, 255}, {250, 10, 10, 255}, {10, 10, 250, 255}});
    const std::vector<Rgb> palette = medianCut(opaqueColours(rgba), 255);
    ASSERT_EQ(palette.size(), 3u);
    for (const Rgb& want : {Rgb{250, 10, 10}, Rgb{10, 250, 10}, Rgb{10, 10, 250}})
        EXPECT_EQ(std::count_if(palette.begin(), palette.end(),
                                [&](const Rgb& got) { return same(got, want); }),
                  1);
}

// Two clouds far apart and two entries: one entry each, at its cloud's mean.
TEST(MedianCut, CutsBetweenTheCloudsFirst) {
    std::vector<std::array<std::uint8_t, 4>> pixels;
    for (std::uint8_t d = 0; d < 5; ++d) {
        pixels.push_back({static_cast<std::uint8_t>(20 + d), 20, 20, 255});
        pixels.push_back({200, static_cast<std::uint8_t>(100 + 2 * d), 50, 255});
    }
    const std::vector<Rgb> palette = medianCut(opaqueColours(rgbaOf(pixels)), 2);
    ASSERT_EQ(palette.size(), 2u);
    const bool inOrder = palette[0].r < palette[1].r;
    EXPECT_TRUE(same(palette[inOrder ? 0 : 1], Rgb{22, 20, 20}));
    EXPECT_TRUE(same(palette[inOrder ? 1 : 0], Rgb{200, 104, 50}));
}

TEST(MedianCut, UsesNoMoreEntriesThanAsked) {
    const std::vector<ColourGroup> colours = grainyColours();
    EXPECT_EQ(medianCut(colours, 255).size(), 255u);
    EXPECT_EQ(medianCut(colours, 7).size(), 7u);
}

class RefinePaletteThreads : public ::testing::TestWithParam<unsigned> {};

TEST_P(RefinePaletteThreads, GiveThePaletteOfOneThread) {
    const std::vector<ColourGroup> colours = grainyColours();
    const std::vector<Rgb> alone = refinePalette(colours, gridPalette(), 12, 1);
    const std::vector<Rgb> shared = refinePalette(colours, gridPalette(), 12, GetParam());
    ASSERT_EQ(shared.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i)
        EXPECT_TRUE(same(shared[i], alone[i])) << "entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, RefinePaletteThreads, ::testing::Values(2U, 3U, 5U, 16U, 1000U),
                         [](const ::testing::TestParamInfo<unsigned>& count) {
                             return std::to_string(count.param) + "Threads";
                         });

} // namespace
} // namespace tavrin::media
