// Canvas scaling against a 1080 x 2160 reference, by width, by height and blended.
#include "engine/ui/Canvas.h"

#include "UiFixture.h"

namespace mw::test {
namespace {

// Builds canvases on screens of several shapes and checks scale factor, size in canvas units and
// world rect in pixels against hand-worked values. The expected canvas size is the screen divided
// by the scale. Layout is read straight after creation or a match change, and in the table test
// again after a frame.
class CanvasTest : public UiFixture {};

struct ScaleCase {
    int width, height;
    float match;
    float scale;
    Vec2 size;  // canvas units
};

TEST_F(CanvasTest, ScaleFactorAndSizeFollowTheScreen) {
    // The blended row multiplies the two ratios rather than averaging them: the square root of 1 *
    // 0.8889 is 0.942809, while a plain average would give 0.944444.
    const ScaleCase cases[] = {
        {1080, 2160, 0, 1, {1080, 2160}},
        {1080, 1920, 0, 1, {1080, 1920}},
        {1080, 1920, 1, 1920.f / 2160.f, {1215, 2160}},
        {1080, 2340, 0, 1, {1080, 2340}},
        {1080, 2340, 1, 2340.f / 2160.f, {1080.f * 2160.f / 2340.f, 2160}},
        {540, 960, 0, 0.5f, {1080, 1920}},
        {1080, 1920, 0.5f, 0.9428090f, {1080 / 0.9428090f, 1920 / 0.9428090f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Runtime::ResetAll();
        StartScreen(c.width, c.height);
        Canvas& canvas = Canvas::Create("Canvas", {1080, 2160}, c.match);
        // A top-left badge shows where the canvas' corner lands before any frame has run.
        RectTransform& badge = MakeRect("Badge", &canvas.object(), {0, 1}, {0, 1}, {0, 1}, {100, 100});
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5);
        EXPECT_NEAR(canvas.size().x, c.size.x, 1e-2);
        EXPECT_NEAR(canvas.size().y, c.size.y, 1e-2);
        Rect area = canvas.worldRect();
        EXPECT_NEAR(area.x, 0, 1e-3);
        EXPECT_NEAR(area.y, 0, 1e-3);
        EXPECT_NEAR(area.width, c.width, 1e-2);
        EXPECT_NEAR(area.height, c.height, 1e-2);
        // Corner 1 is the top left and y grows upward, so the top of the screen is at c.height.
        Vec3 topLeft = badge.WorldCorners()[1];
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, c.height, 1e-2);
        EXPECT_NEAR(badge.worldRect().width, 100 * c.scale, 1e-3);
        Frames();
        EXPECT_NEAR(badge.transform().position().y, c.height, 1e-2);
    }
}

TEST_F(CanvasTest, ChangingTheMatchLaysTheTreeOutAtOnce) {
    StartScreen(1080, 1920);
    Canvas& canvas = Canvas::Create("Canvas", {1080, 2160}, 0);
    RectTransform& bar = MakeRect("Bar", &canvas.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 200});
    EXPECT_EQ(bar.transform().position().xy(), (Vec2{540, 1920}));
    canvas.SetMatchWidthOrHeight(1);
    // Read without a frame in between, as creation callbacks of a scene do.
    EXPECT_NEAR(bar.transform().position().y, 1920, 1e-3);
    // Matching height widens the canvas to 1215 units, and 1215 * 0.8889 is 1080 pixels, so the
    // stretched bar still spans the screen.
    EXPECT_NEAR(bar.transform().lossyScale().y, 1920.f / 2160.f, 1e-6);
    EXPECT_NEAR(bar.worldRect().width, 1080, 1e-2);
}

}  // namespace
}  // namespace mw::test
