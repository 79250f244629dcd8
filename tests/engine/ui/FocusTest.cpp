// Keyboard and pad focus: where the arrows take it, what it may land on, and sliders.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "UiFixture.h"

namespace mw::test {
namespace {

class FocusTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &Canvas::Create("Canvas");
        // A 2 x 2 grid: a b on the upper row, c d below.
        a = &MakeButton("a", {100, 1500});
        b = &MakeButton("b", {600, 1500});
        c = &MakeButton("c", {100, 1000});
        d = &MakeButton("d", {600, 1000});
        Frames();
    }
    Button& MakeButton(const char* name, Vec2 at, Object* parent = nullptr) {
        RectTransform& rt = MakeBox(name, parent ? parent : &canvas->object(), at, {200, 100});
        rt.object().Add<Image>();
        return rt.object().Add<Button>();
    }
    Selectable* Move(UiMove m) {
        EventSystem::MoveFocus(m);
        return EventSystem::focused();
    }
    Canvas* canvas = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

TEST_F(FocusTest, ArrowsWalkTheGridFromTheTopLeftAndStopAtItsEdges) {
    EXPECT_EQ(EventSystem::focused(), nullptr);
    EXPECT_EQ(Move(UiMove::Down), a);  // the first move only shows the focus, on the top-left one
    EXPECT_EQ(Move(UiMove::Right), b);
    EXPECT_EQ(Move(UiMove::Down), d);
    EXPECT_EQ(Move(UiMove::Left), c);
    EXPECT_EQ(Move(UiMove::Left), c);  // nothing further left
    EXPECT_EQ(Move(UiMove::Up), a);
    EXPECT_EQ(*EventSystem::FocusPoint(), Vec2(200, 1550));  // a tap there presses it
}

TEST_F(FocusTest, SteppingRunsInReadingOrderAndRoundAgain) {
    std::vector<Selectable*> seen;
    for (int i = 0; i < 5; ++i) {
        EventSystem::StepFocus(1);
        seen.push_back(EventSystem::focused());
    }
    EXPECT_EQ(seen, (std::vector<Selectable*>{a, b, c, d, a}));
    EventSystem::StepFocus(-1);
    EXPECT_EQ(EventSystem::focused(), d);
}

TEST_F(FocusTest, OnlyWhatATapWouldReachTakesTheFocus) {
    Move(UiMove::Down);
    ASSERT_EQ(EventSystem::focused(), a);
    // A pop-up over the whole canvas with one button: the page behind it cannot have the focus.
    RectTransform& guard = MakeBox("guard", &canvas->object(), {0, 0}, {1080, 2160});
    guard.object().Add<Image>();
    Button& ok = MakeButton("ok", {400, 600}, &guard.object());
    Frames();
    EXPECT_EQ(EventSystem::focused(), nullptr);
    EXPECT_EQ(Move(UiMove::Up), &ok);
    EXPECT_EQ(Move(UiMove::Up), &ok);
    guard.object().SetActive(false);
    d->interactable = false;
    c->object().SetActive(false);
    Frames();
    EXPECT_EQ(Move(UiMove::Down), a);
    EXPECT_EQ(Move(UiMove::Down), a);  // c is hidden and d cannot be pressed
    EXPECT_EQ(Move(UiMove::Right), b);
}

TEST_F(FocusTest, LeftAndRightStepAFocusedSliderAndATapNeverSetsIt) {
    for (Button* x : {a, b, c, d}) x->object().SetActive(false);
    RectTransform& track = MakeBox("volume", &canvas->object(), {100, 500}, {600, 60});
    track.object().Add<Image>();
    Slider& s = track.object().Add<Slider>();
    s.minValue = 0;
    s.maxValue = 1;
    s.SetValue(0.5f);
    Frames();
    EXPECT_EQ(Move(UiMove::Down), &s);
    EventSystem::MoveFocus(UiMove::Right);
    EXPECT_FLOAT_EQ(s.value(), 0.6f);
    EventSystem::MoveFocus(UiMove::Left);
    EventSystem::MoveFocus(UiMove::Left);
    EXPECT_FLOAT_EQ(s.value(), 0.4f);
    EXPECT_FALSE(EventSystem::FocusPoint().has_value());
}

}  // namespace
}  // namespace mw::test
