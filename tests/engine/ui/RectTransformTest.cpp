// Rectangles from anchors, pivot and size delta, and how the anchored position follows moves.
#include "engine/ui/RectTransform.h"

#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "UiFixture.h"

namespace mw::test {
namespace {

// Checks the arithmetic that ties anchors, pivot, size delta and anchored position to a world
// rect, then the reverse path, where a world move, a tween or a new parent changes the anchored
// position. Anchored positions are in canvas units and world rects in pixels, which coincide
// except where the screen is set to half the reference. Many checks read the layout without
// running a frame, so setters have to take effect at once.
class RectTransformTest : public UiFixture {};

// World is the child's expected rect. With stretched anchors sizeDelta is added to the anchored
// span, so a 400 wide parent and -20 give 380; with anchors on one point it is the size itself.
struct LayoutCase {
    const char* what;
    Vec2 parentPivot;  // the parent's rect stays at (340, 980, 400, 200) whatever its pivot
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect world;
};

TEST_F(RectTransformTest, RectsFollowAnchorsPivotAndSizeDelta) {
    const LayoutCase cases[] = {
        {"full stretch covers the parent", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {340, 980, 400, 200}},
        {"stretch with insets, shifted right", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {5, 0}, {355, 1000, 380, 160}},
        {"top-left corner, pivot at its top-left", {0.5f, 0.5f}, {0, 1}, {0, 1}, {0, 1}, {50, 30}, {10, -10}, {350, 1140, 50, 30}},
        {"bottom-right corner under a top-left parent pivot", {0, 1}, {1, 0}, {1, 0}, {1, 0}, {60, 20}, {-5, 5}, {675, 985, 60, 20}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {490, 1055, 100, 50}},
        {"centre anchors, lower-left pivot, under a lower-left parent pivot", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {540, 1080, 100, 50}},
        {"top strip, pivot at its top", {1, 1}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {340, 1140, 400, 40}},
        {"left half, gauge slid half out", {0.5f, 0.5f}, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-100, 0}, {240, 980, 200, 200}},
    };
    Canvas& canvas = Canvas::Create("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform& parent = MakeRect("Parent", &canvas.object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
        // Keeping the rect while the pivot changes lets all cases share one parent rect, and shows
        // that a child's anchors are measured from that rect and not from the parent's pivot.
        parent.SetPivot(c.parentPivot, true);
        RectTransform& child = MakeRect("Child", &parent.object(), c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchoredPosition);
        Frames();
        EXPECT_EQ(parent.worldRect(), (Rect{340, 980, 400, 200}));
        EXPECT_EQ(child.worldRect(), c.world);
        // The frame run above must not disturb the anchored position the child was given.
        EXPECT_EQ(child.anchoredPosition(), c.anchoredPosition);
        auto corners = child.WorldCorners();
        // Corner 0 is the lower left and corner 2 the upper right.
        EXPECT_EQ(corners[0].xy(), (Vec2{c.world.x, c.world.y}));
        EXPECT_EQ(corners[2].xy(), (Vec2{c.world.x + c.world.width, c.world.y + c.world.height}));
        parent.object().Destroy();
        Frames();
    }
}

TEST_F(RectTransformTest, AnchoredPositionFollowsWorldMovesAtTheCanvasScale) {
    StartScreen(540, 1080);  // half the reference resolution: one canvas unit is half a pixel
    Canvas& canvas = Canvas::Create("Canvas");
    ASSERT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    RectTransform& panel = MakeRect("Panel", &canvas.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 300}, {30, -40});
    EXPECT_EQ(panel.anchoredPosition(), (Vec2{30, -40}));
    // The pivot sits at the middle of the top edge, (270, 1080) in pixels, and the offset of (30,
    // -40) units is halved to (15, -20).
    EXPECT_EQ(panel.transform().position().xy(), (Vec2{270 + 15, 1080 - 20}));

    Transform& t = panel.transform();
    t.SetPosition(t.position() + Vec3{0, 500, 0});
    // 500 pixels up are 1000 units at scale 0.5, so -40 becomes 960 with no frame in between.
    EXPECT_EQ(panel.anchoredPosition(), (Vec2{30, 960}));

    Tween::MoveYBy(panel.object(), -500, 0.5f, Ease::Linear);
    // Forty frames have to outlast the half-second tween, so that the panel is back where it
    // started.
    Frames(40);
    EXPECT_NEAR(panel.anchoredPosition().y, -40, 1e-3);
    // The rect's y is its bottom edge: 300 units of height are 150 pixels below the pivot.
    EXPECT_NEAR(panel.worldRect().y, 1080 - 20 - 150, 1e-3);

    // The anchored position written from code lands where the same world move would.
    panel.SetAnchoredPosition({30, 160});
    // From -40 to 160 is 200 units, which is 100 pixels up from the starting point.
    EXPECT_NEAR(panel.transform().position().y, 1080 - 20 + 100, 1e-3);
}

TEST_F(RectTransformTest, CopyingAnchorsPivotAndWorldPositionFromAPlaceholder) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& element = MakeRect("Element", &canvas.object(), {0, 1}, {0, 1}, {0, 1}, {200, 80}, {20, -20});
    RectTransform& holder = MakeRect("Holder", &canvas.object(), {1, 0}, {1, 0}, {1, 0}, {200, 80}, {-20, 20});
    element.SetAnchors(holder.anchorMin(), holder.anchorMax());
    element.SetPivot(holder.pivot());
    // The position has to come last. Changing anchors and pivot without keeping the rect leaves
    // the anchored position at (20, -20) and moves the element; setting the world position then
    // derives (-20, 20) from the new anchors. The size delta is not copied: the rects match
    // because both are 200 x 80.
    element.transform().SetPosition(holder.transform().position());
    EXPECT_EQ(element.worldRect(), holder.worldRect());
    EXPECT_EQ(element.anchoredPosition(), (Vec2{-20, 20}));
    Frames();
    EXPECT_EQ(element.worldRect(), (Rect{860, 20, 200, 80}));
}

TEST_F(RectTransformTest, ChangingAnchorsOrPivotKeepsTheRectOnlyWhenAsked) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& a = MakeBox("A", &canvas.object(), {100, 100}, {200, 50});
    a.SetAnchors({0, 0}, {1, 1}, true);
    EXPECT_EQ(a.worldRect(), (Rect{100, 100, 200, 50}));
    // The canvas is 1080 x 2160, so with full stretch the same rect needs a negative size delta of
    // (-880, -2110).
    EXPECT_EQ(a.sizeDelta(), (Vec2{200 - 1080, 50 - 2160}));
    a.SetPivot({1, 1}, true);
    EXPECT_EQ(a.worldRect(), (Rect{100, 100, 200, 50}));

    RectTransform& b = MakeBox("B", &canvas.object(), {100, 100}, {200, 50});
    b.SetPivot({0.5f, 0.5f});  // the anchored position stays: the rect turns about the same point
    // The pivot point stays at (100, 100) and becomes the centre, so the rect shifts by half its
    // size to (0, 75).
    EXPECT_EQ(b.worldRect(), (Rect{0, 75, 200, 50}));
    b.SetAnchors({1, 1}, {1, 1});
    // The offset of (100, 100) now counts from the canvas' top-right corner: the centre lands on
    // (1180, 2260), outside the canvas.
    EXPECT_EQ(b.worldRect(), (Rect{1080, 2235, 200, 50}));
}

TEST_F(RectTransformTest, ParentResizeKeepsChildrenAnchoredAndSetSizeKeepsThePivotPoint) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& frame = MakeBox("Frame", &canvas.object(), {0, 0}, {400, 200});
    RectTransform& corner = MakeRect("Corner", &frame.object(), {1, 1}, {1, 1}, {1, 1}, {40, 40}, {-10, -10});
    RectTransform& fill = MakeRect("Fill", &frame.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The frame's pivot is at its lower left, so it grows to the right only. The corner stays 10
    // in from the new edge, at 600 - 10 - 40 = 550, and the stretched child widens along with it.
    frame.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 600);
    EXPECT_EQ(frame.worldRect(), (Rect{0, 0, 600, 200}));
    EXPECT_EQ(corner.worldRect(), (Rect{550, 150, 40, 40}));
    EXPECT_EQ(fill.worldRect(), (Rect{0, 0, 600, 200}));
    fill.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
    // The centre pivot stays at y 100, so a height of 100 spans 50 to 150 even though the vertical
    // anchors still stretch.
    EXPECT_EQ(fill.worldRect(), (Rect{0, 50, 600, 100}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldRectOrTheAnchoredPosition) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& spare = MakeBox("Container", &canvas.object(), {0, 0}, {300, 300});
    RectTransform& content = MakeBox("Content", &canvas.object(), {500, 1000}, {400, 400});
    RectTransform& icon = MakeRect("Icon", &spare.object(), {0, 1}, {0, 1}, {0, 1}, {50, 50}, {10, -10});
    RectTransform& other = MakeRect("Other", &spare.object(), {0, 1}, {0, 1}, {0, 1}, {50, 50}, {10, -10});

    // By default the world rect is kept. The icon's pivot is at (10, 290) and the new parent's
    // top-left corner at (500, 1400), so the anchored position becomes the difference, (-490,
    // -1110).
    icon.transform().SetParent(&content.transform());
    EXPECT_EQ(icon.worldRect(), (Rect{10, 240, 50, 50}));
    EXPECT_EQ(icon.anchoredPosition(), (Vec2{-490, -1110}));

    other.transform().SetParent(&content.transform(), false);
    Frames();
    EXPECT_EQ(other.anchoredPosition(), (Vec2{10, -10}));
    // Passing false keeps the anchored position instead: (500, 1400) plus (10, -10) puts the
    // top-left pivot at (510, 1390), and the bottom edge is 50 lower.
    EXPECT_EQ(other.worldRect(), (Rect{510, 1340, 50, 50}));
}

}  // namespace
}  // namespace mw::test
