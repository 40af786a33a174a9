#include "media/LogoSquare.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tavrin::media {

// Where gtest looks for it: beside the type.
static void PrintTo(const Placement& p, std::ostream* out) {
    *out << p.width << "x" << p.height << " at " << p.x << ", " << p.y;
}

namespace {

struct SquareCase {
    const char* name;
    int width, height;
    int edge;
    Placement placement;
};

void PrintTo(const SquareCase& c, std::ostream* out) {
    *out << c.name;
}

class LogoSquare : public ::testing::TestWithParam<SquareCase> {};

TEST_P(LogoSquare, TakesTheLargestAllowedSideAndCentresThePicture) {
    const SquareCase& c = GetParam();
    EXPECT_EQ(logoEdge(c.width, c.height), c.edge);
    EXPECT_EQ(placeInSquare(c.width, c.height, c.edge), c.placement);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, LogoSquare,
    ::testing::Values(SquareCase{"Tiny", 1, 1, 64, {0, 0, 64, 64}},
                      SquareCase{"SmallerThan64IsEnlarged", 40, 40, 64, {0, 0, 64, 64}},
                      SquareCase{"Just64", 64, 64, 64, {0, 0, 64, 64}},
                      SquareCase{"Just127", 127, 90, 64, {0, 9, 64, 45}},
                      SquareCase{"Just128", 128, 64, 128, {0, 32, 128, 64}},
                      SquareCase{"Wide300x200", 300, 200, 256, {0, 42, 256, 171}},
                      SquareCase{"Tall200x300", 200, 300, 256, {42, 0, 171, 256}},
                      SquareCase{"Large1000", 1000, 1000, 256, {0, 0, 256, 256}},
                      SquareCase{"ALineStaysAPixelHigh", 4000, 3, 256, {0, 127, 256, 1}}),
    [](const ::testing::TestParamInfo<SquareCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace tavrin::media
