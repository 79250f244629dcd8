// The window's play area: portrait between 9:18 and 9:16, centred, and its point conversions.
#include <gtest/gtest.h>

#include "engine/sdl/PlayArea.h"

namespace mw::test {
namespace {

// A height of 1080 allows widths from 540 (9:18) to 607 (9:16 gives 607.5, cut to a whole pixel).
// Spare pixels are halved and rounded down: 1000 - 607 = 393 puts the area at x 196, and 608 - 607
// = 1 puts it at 0. Too tall a window keeps its width instead, so 1300 - 1080 = 220 gives y 110.
TEST(PlayAreaTest, FitsThePortraitAreaAndCentresTheBars) {
    struct Case {
        const char* what;
        int w, h;
        PlayArea expected;
    } cases[] = {
        {"the default 9:18 window is all play area", 540, 1080, {0, 0, 540, 1080}},
        {"just past 9:16: a one-pixel bar rounds away", 608, 1080, {0, 0, 607, 1080}},
        {"between the two: no bars", 580, 1080, {0, 0, 580, 1080}},
        {"a wide window gets bars left and right", 1000, 1080, {196, 0, 607, 1080}},
        {"a landscape screen", 1920, 1080, {656, 0, 607, 1080}},
        {"a tall window gets bars above and below", 540, 1300, {0, 110, 540, 1080}},
        {"a degenerate window still has one pixel", 0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayArea a = PlayArea::Fit(c.w, c.h);
        EXPECT_EQ(a.x, c.expected.x);
        EXPECT_EQ(a.y, c.expected.y);
        EXPECT_EQ(a.width, c.expected.width);
        EXPECT_EQ(a.height, c.expected.height);
    }
}

TEST(PlayAreaTest, WindowPixelsBecomeLowerLeftPointsWithYUp) {
    PlayArea a = PlayArea::Fit(1000, 1080);  // area at x 196, 607 wide
    // Window y grows downwards, so the bottom edge, 1080, becomes 0, and 80 becomes 1080 - 80 =
    // 1000.
    EXPECT_EQ(a.FromWindow({196, 1080}), (Vec2{0, 0}));
    EXPECT_EQ(a.FromWindow({196 + 100, 80}), (Vec2{100, 1000}));
    EXPECT_EQ(a.ToWindow(a.FromWindow({321, 456})), (Vec2{321, 456}));
    // Points are not clamped: 10 - 196 = -186.
    EXPECT_LT(a.FromWindow({10, 500}).x, 0);  // a click on a bar lies outside the area
}

}  // namespace
}  // namespace mw::test
