// A list of rows in a scroll view: dragging, the wheel, clamping, and clicks on rows.
#include "engine/ui/ScrollRect.h"

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "UiFixture.h"

namespace mw::test {
namespace {

// A 400 x 600 window at (100, 500) onto 20 rows of 100: row i spans y 1000 - 100 i to 1100 - 100 i
// while the list is at its top.
class ScrollRectTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Canvas& canvas = Canvas::Create("Canvas");
        RectTransform& view = MakeBox("Board", &canvas.object(), {100, 500}, {400, 600});
        view.object().Add<Image>();
        content = &MakeRect("Content", &view.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 2000});
        for (int i = 0; i < 20; ++i) {
            RectTransform& row = MakeRect("Row", &content->object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 100},
                                          {0, -100.f * static_cast<float>(i)});
            row.object().Add<Image>();
            row.object().Add<Button>().onClick.AddListener([this, i] { clicked.push_back(i); });
        }
        scroll = &view.object().Add<ScrollRect>();
        scroll->content = content;
    }
    float offset() const { return content->anchoredPosition().y; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<int> clicked;
};

TEST_F(ScrollRectTest, DragMovesTheContentWithinItsBounds) {
    Drag({300, 650}, {300, 950});
    EXPECT_FLOAT_EQ(offset(), 300);
    EXPECT_TRUE(clicked.empty());  // the press on row 4 became a drag of the list

    Drag({300, 650}, {300, -350});  // far past the top
    EXPECT_FLOAT_EQ(offset(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);

    Drag({300, 550}, {300, 1500}, 20);
    Drag({300, 550}, {300, 1500}, 20);  // far past the bottom
    EXPECT_FLOAT_EQ(offset(), 1400);
    EXPECT_FLOAT_EQ(content->worldRect().y, 500);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollRectTest, WheelScrollsAndClampsWithoutAnyTouch) {
    Wheel(-2);  // towards the user: further down the list
    EXPECT_FLOAT_EQ(offset(), 120);
    Wheel(1);
    EXPECT_FLOAT_EQ(offset(), 60);
    Wheel(10);
    EXPECT_FLOAT_EQ(offset(), 0);
    Wheel(-100);
    EXPECT_FLOAT_EQ(offset(), 1400);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(offset(), 700);
}

TEST_F(ScrollRectTest, RowsStayClickableWhileTheFingerStaysStill) {
    Tap(300, 850);
    Drag({300, 850}, {306, 857}, 3);  // a wobble under the drag threshold is still a click
    EXPECT_EQ(clicked, (std::vector<int>{2, 2}));
    EXPECT_FLOAT_EQ(offset(), 0);

    Tap(300, 350);  // row 7 lies there, but outside the window: clipped, so not touchable
    Drag({300, 650}, {300, 950});
    Tap(300, 850);
    EXPECT_EQ(clicked, (std::vector<int>{2, 2, 5}));
}

TEST_F(ScrollRectTest, ShortContentSitsAtTheTop) {
    content->SetSizeDelta({0, 300});
    content->SetAnchoredPosition({0, -200});
    Frames();
    EXPECT_FLOAT_EQ(offset(), 0);
    Wheel(-3);
    EXPECT_FLOAT_EQ(offset(), 0);
}

}  // namespace
}  // namespace mw::test

namespace mw::test {
namespace {

class ListLayoutTest : public UiFixture {};

// Rows made inactive under the content, as a pool makes them, and shown one by one.
TEST_F(ListLayoutTest, StackedRowsFitTheContentAndScrollToTheLast) {
    Canvas& canvas = Canvas::Create("Canvas");
    RectTransform& view = MakeBox("Board", &canvas.object(), {100, 500}, {400, 600});
    view.object().Add<Image>();
    RectTransform& content = MakeRect("Content", &view.object(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    auto& stack = content.object().Add<VerticalLayoutGroup>();
    stack.paddingTop = 10;
    stack.spacing = 5;
    stack.fitHeight = true;
    view.object().Add<ScrollRect>().content = &content;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 100; ++i) {
        RectTransform& row = MakeRect("Ranker", &content.object(), {0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 40});
        row.object().Add<Image>();
        row.object().SetActive(false);
        rows.push_back(&row);
    }
    for (int i = 0; i < 30; ++i) rows[static_cast<size_t>(i)]->object().SetActive(true);
    Frames();
    EXPECT_FLOAT_EQ(content.size().y, 10 + 30 * 40 + 29 * 5);
    EXPECT_EQ(rows[0]->worldRect(), (Rect{100, 1100 - 10 - 40, 400, 40}));
    EXPECT_EQ(rows[2]->worldRect(), (Rect{100, 1100 - 10 - 3 * 40 - 2 * 5, 400, 40}));
    Wheel(-1000);
    EXPECT_FLOAT_EQ(rows[29]->worldRect().y, 500);
}

}  // namespace
}  // namespace mw::test
