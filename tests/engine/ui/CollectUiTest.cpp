// What the UI hands the renderer: draw order, pixels, tints, fills and scroll-view clips.
#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace mw::test {
namespace {

// Builds small canvas trees, runs a frame and inspects the list that CollectUi fills. Positions
// and sizes are set in canvas units but the commands carry pixels, so the expected numbers include
// the canvas scale. The order of commands is part of the contract: the checks address them by
// index.
class CollectUiTest : public UiFixture {};

TEST_F(CollectUiTest, CommandsComeInDrawOrderInPlayAreaPixels) {
    StartScreen(540, 1080);  // canvas scale 0.5
    // The higher canvas is created first, so creation order alone would put its veil at the
    // bottom; sortOrder has to move it to the end.
    Canvas& top = Canvas::Create("Top");
    top.sortOrder = 1;
    Canvas& hud = Canvas::Create("Hud");
    RectTransform& panel = MakeRect("Panel", &hud.object(), {0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100});
    panel.object().Add<Image>().sprite = "panel";
    RectTransform& label = MakeRect("Label", &panel.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    Text& text = label.object().Add<Text>();
    text.text = "SCORE";
    text.fontSize = 32;
    text.alignment = TextAlign::MiddleLeft;
    RectTransform& hidden = MakeRect("Hidden", &panel.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    hidden.object().Add<Image>();
    // The inactive image must add no command, which is why the list holds four entries and not
    // five.
    hidden.object().SetActive(false);
    RectTransform& gauge = MakeRect("Gauge", &hud.object(), {0, 0}, {0, 0}, {0, 0}, {200, 20}, {0, 400});
    Image& fill = gauge.object().Add<Image>();
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0.25f;
    RectTransform& veil = MakeRect("Veil", &top.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    Image& veilImage = veil.object().Add<Image>();
    veilImage.color = {0, 0, 0, 0.5f};
    // A button that is not interactable puts its disabled tint on the image, which the alpha check
    // at the end relies on.
    veil.object().Add<Button>().interactable = false;
    Frames();

    DrawList list;
    CollectUi(list);
    ASSERT_EQ(list.commands.size(), 4u);
    const DrawCommand& p = list.commands[0];
    EXPECT_EQ(p.kind, DrawCommand::Kind::Sprite);
    EXPECT_EQ(p.sprite, "panel");
    // The panel starts at (100, 100) and measures 400 x 200 units, so at scale 0.5 it covers (50,
    // 50, 200, 100) pixels, centred on (150, 100).
    EXPECT_EQ(p.center, (Vec2{150, 100}));
    EXPECT_EQ(p.size, (Vec2{200, 100}));
    EXPECT_FALSE(p.clip.has_value());
    const DrawCommand& t = list.commands[1];
    EXPECT_EQ(t.kind, DrawCommand::Kind::Text);
    EXPECT_EQ(t.text, "SCORE");
    EXPECT_EQ(t.box, (Rect{50, 50, 200, 100}));
    EXPECT_FLOAT_EQ(t.fontSize, 16);
    EXPECT_EQ(t.align, TextAlign::MiddleLeft);
    const DrawCommand& g = list.commands[2];
    EXPECT_EQ(g.kind, DrawCommand::Kind::Fill);
    // The whole gauge is 100 x 10 pixels at (0, 200). A quarter fill keeps the left 25 pixels, so
    // the centre moves to 12.5 and the uv width shrinks to 0.25 instead of squeezing the full
    // picture.
    EXPECT_EQ(g.center, (Vec2{12.5f, 205}));
    EXPECT_EQ(g.size, (Vec2{25, 10}));
    EXPECT_EQ(g.uv, (Rect{0, 0, 0.25f, 1}));
    const DrawCommand& v = list.commands[3];
    EXPECT_EQ(v.size, (Vec2{540, 1080}));
    // The button's disabled tint multiplies the image's own colour.
    EXPECT_FLOAT_EQ(v.color.a, 0.25f);
    EXPECT_FLOAT_EQ(v.color.r, 0);
}

TEST_F(CollectUiTest, ScrollViewsAndMasksClipWhatLiesUnderThem) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& view = MakeBox("List", &canvas.object(), {100, 500}, {400, 600});
    view.object().Add<Image>();
    RectTransform& content = MakeRect("Content", &view.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 1000});
    view.object().Add<ScrollRect>().content = &content;
    RectTransform& row = MakeRect("Row", &content.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 100});
    row.object().Add<Image>();
    RectTransform& frame = MakeBox("Frame", &row.object(), {10, 10}, {100, 50});
    frame.object().Add<RectMask>();
    RectTransform& bar = MakeBox("Bar", &frame.object(), {-60, 0}, {100, 50});
    bar.object().Add<Image>();
    Frames();

    DrawList list;
    CollectUi(list);
    ASSERT_EQ(list.commands.size(), 3u);
    // A scroll view clips its descendants but not the image on its own object.
    EXPECT_FALSE(list.commands[0].clip.has_value());
    EXPECT_EQ(list.commands[1].clip, (Rect{100, 500, 400, 600}));
    // The bar sticks out to the left of both the frame and the list. The frame lies wholly inside
    // the list, so the overlap of the two clips is the frame's own rect.
    EXPECT_EQ(list.commands[2].clip, (Rect{110, 1010, 100, 50}));
}

}  // namespace
}  // namespace mw::test
