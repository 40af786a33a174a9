// The palette the game's logo gets: what shows never takes index 0, what the
// game should leave out always does, and the colours stay the picture's.
#include "media/LogoQuantizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <libimagequant.h>
#include <random>
#include <set>
#include <string>

namespace tavrin::media {
namespace {

// Smooth colours everywhere, far more than 255 of them, and an alpha that
// crosses one half around a disc: 127 outside, 128 inside, 0 in the corners.
RgbaPicture gradientWithAlpha(int edge) {
    RgbaPicture picture;
    picture.width = edge;
    picture.height = edge;
    picture.pixels.resize(static_cast<std::size_t>(edge * edge) * 4);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            std::uint8_t* p = picture.pixels.data() + picture.offset(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / (edge - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (edge - 1));
            p[2] = static_cast<std::uint8_t>((x + y) * 127 / (edge - 1));
            const double r = std::hypot(x - edge / 2.0, y - edge / 2.0);
            p[3] = r < edge * 0.4 ? 128 : r < edge * 0.6 ? 127 : 0;
        }
    }
    return picture;
}

TEST(LogoQuantizer, IndexZeroIsExactlyWhereLessThanHalfShows) {
    const RgbaPicture picture = gradientWithAlpha(128);
    const std::optional<IndexedPicture> logo = quantizeLogo(picture);
    ASSERT_TRUE(logo.has_value());
    ASSERT_EQ(logo->width, 128);
    ASSERT_EQ(logo->height, 128);
    ASSERT_EQ(logo->pixels.size(), 128u * 128u);
    std::set<int> used;
    double squaredError = 0;
    int visible = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const std::uint8_t* p = picture.pixels.data() + picture.offset(x, y);
            const int index = logo->pixels[static_cast<std::size_t>(y * 128 + x)];
            ASSERT_EQ(index == 0, p[3] < 128) << "at " << x << ", " << y;
            if (index == 0)
                continue;
            used.insert(index);
            const Rgb& c = logo->palette[static_cast<std::size_t>(index)];
            squaredError +=
                std::pow(c.r - p[0], 2) + std::pow(c.g - p[1], 2) + std::pow(c.b - p[2], 2);
            ++visible;
        }
    }
    EXPECT_GT(used.size(), 100u) << "a smooth picture keeps many colours";
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squaredError / (visible * 3)));
    EXPECT_GT(psnr, 30.0);
    EXPECT_EQ(logo->palette[0].r + logo->palette[0].g + logo->palette[0].b, 0)
        << "the see-through colour is black";
}

TEST(LogoQuantizer, AnOpaquePictureOfManyColoursUsesAtMost255AndNeverIndexZero) {
    RgbaPicture picture = gradientWithAlpha(256);
    for (std::size_t at = 3; at < picture.pixels.size(); at += 4)
        picture.pixels[at] = 255;
    const std::optional<IndexedPicture> logo = quantizeLogo(picture);
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(std::count(logo->pixels.begin(), logo->pixels.end(), 0), 0);
    EXPECT_LE(std::set<int>(logo->pixels.begin(), logo->pixels.end()).size(), 255u);
}

TEST(LogoQuantizer, FewColoursComeOutExactly) {
    RgbaPicture picture;
    picture.width = 64;
    picture.height = 64;
    picture.pixels.resize(64 * 64 * 4);
    const Rgb colours[] = {{250, 10, 10}, {10, 250, 10}, {10, 10, 250}, {0, 0, 0}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = picture.pixels.data() + picture.offset(x, y);
            const Rgb& c = colours[(x / 16 + y / 16) % 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    }
    const std::optional<IndexedPicture> logo = quantizeLogo(picture);
    ASSERT_TRUE(logo.has_value());
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int index = logo->pixels[static_cast<std::size_t>(y * 64 + x)];
            ASSERT_NE(index, 0) << "black that shows is not the see-through black";
            const Rgb& got = logo->palette[static_cast<std::size_t>(index)];
            const Rgb& want = colours[(x / 16 + y / 16) % 4];
            ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                << "at " << x << ", " << y;
        }
    }
}

TEST(LogoQuantizer, APictureWithNothingToShowIsAllIndexZero) {
    RgbaPicture picture = gradientWithAlpha(64);
    for (std::size_t at = 3; at < picture.pixels.size(); at += 4)
        picture.pixels[at] = 100;
    const std::optional<IndexedPicture> logo = quantizeLogo(picture);
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->pixels, std::vector<std::uint8_t>(64 * 64, 0));
}

// A photograph's colours: smooth light with sensor grain, far more colours
// than the palette has and spread over many of the quantiser's blocks, and a
// soft see-through edge.
RgbaPicture grainyPhotograph(int edge) {
    RgbaPicture picture;
    picture.width = edge;
    picture.height = edge;
    picture.pixels.resize(static_cast<std::size_t>(edge * edge) * 4);
    std::mt19937 random(7);
    std::normal_distribution<double> grain(0.0, 6.0);
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            const double u = static_cast<double>(x) / edge, v = static_cast<double>(y) / edge;
            const double wave = std::sin(u * 19 + std::cos(v * 11)) * 0.5 + 0.5;
            const auto channel = [&](double c) {
                return static_cast<std::uint8_t>(
                    std::clamp(static_cast<int>(std::lround(c + grain(random))), 0, 255));
            };
            std::uint8_t* p = picture.pixels.data() + picture.offset(x, y);
            p[0] = channel(50 + 180 * u * wave);
            p[1] = channel(30 + 160 * v);
            p[2] = channel(80 + 130 * (1 - wave));
            const double r = std::hypot(u - 0.5, v - 0.5);
            p[3] = static_cast<std::uint8_t>(std::clamp((0.5 - r) * 255 / 0.05, 0.0, 255.0));
        }
    }
    return picture;
}

void expectSameLogo(const IndexedPicture& got, const IndexedPicture& want) {
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    EXPECT_EQ(got.pixels, want.pixels);
    for (std::size_t i = 0; i < want.palette.size(); ++i) {
        const Rgb& g = got.palette[i];
        const Rgb& w = want.palette[i];
        EXPECT_TRUE(g.r == w.r && g.g == w.g && g.b == w.b) << "palette entry " << i;
    }
}

class LogoQuantizerThreads : public ::testing::TestWithParam<unsigned> {};

TEST_P(LogoQuantizerThreads, GiveTheLogoOfOneThread) {
    const RgbaPicture picture = grainyPhotograph(256);
    const std::optional<IndexedPicture> alone = quantizeLogo(picture, 1);
    ASSERT_TRUE(alone.has_value());
    const std::optional<IndexedPicture> shared = quantizeLogo(picture, GetParam());
    ASSERT_TRUE(shared.has_value());
    expectSameLogo(*shared, *alone);
}

INSTANTIATE_TEST_SUITE_P(Counts, LogoQuantizerThreads, ::testing::Values(2U, 3U, 8U, 64U),
                         [](const ::testing::TestParamInfo<unsigned>& count) {
                             return std::to_string(count.param) + "Threads";
                         });

TEST(LogoQuantizer, OnTheMachinesCoresGivesTheLogoOfOneThreadRunAfterRun) {
    const RgbaPicture picture = grainyPhotograph(256);
    const std::optional<IndexedPicture> alone = quantizeLogo(picture, 1);
    ASSERT_TRUE(alone.has_value());
    for (int run = 0; run < 3; ++run) {
        const std::optional<IndexedPicture> logo = quantizeLogo(picture);
        ASSERT_TRUE(logo.has_value());
        expectSameLogo(*logo, *alone);
    }
}

// What libimagequant's own palette and dithering, at its default speed, make
// of the photograph below, measured with each version Debian ships: 2.17
// (Debian 12) and 2.18 (Debian 13) choose and dither differently.
constexpr double kLibraryOwnPsnr = LIQ_VERSION >= 21800 ? 33.05 : 33.85;

// The colours chosen come closer to a photograph than libimagequant's own
// rounds bring them.
TEST(LogoQuantizer, APhotographKeepsItsColoursClose) {
    const RgbaPicture picture = grainyPhotograph(256);
    const std::optional<IndexedPicture> logo = quantizeLogo(picture);
    ASSERT_TRUE(logo.has_value());
    double squaredError = 0;
    int visible = 0;
    for (std::size_t i = 0; i < logo->pixels.size(); ++i) {
        const std::uint8_t* p = picture.pixels.data() + i * 4;
        ASSERT_EQ(logo->pixels[i] == 0, p[3] < kVisibleAlpha) << "at pixel " << i;
        if (p[3] < kVisibleAlpha)
            continue;
        const Rgb& c = logo->palette[logo->pixels[i]];
        squaredError += std::pow(c.r - p[0], 2) + std::pow(c.g - p[1], 2) + std::pow(c.b - p[2], 2);
        ++visible;
    }
    const double psnr = 10 * std::log10(255.0 * 255.0 / (squaredError / (visible * 3)));
    EXPECT_GE(psnr, kLibraryOwnPsnr);
}

} // namespace
} // namespace tavrin::media
