// Sliders set from code and by a finger along the track; toggles alone and in a group.
#include "engine/ui/Slider.h"

#include <vector>

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "UiFixture.h"

namespace mw::test {
namespace {

// Checks what a value change does to the listeners, the rects on screen and the stored state,
// whether it comes from a call or a touch. SetUp lets the base fixture start a fresh runtime
// before it creates the canvas that the tests hang their controls on. MakeSlider wires a slider
// whose track is 400 wide from x 100, so a finger at x stands for (x - 100) / 400. The tests
// collect handler calls in local variables and compare the whole result, which catches a missing
// or repeated notification.
class SliderToggleTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &Canvas::Create("Canvas");
    }
    // A volume slider: track (100, 500) to (500, 540), a fill and a handle inside a handle area.
    Slider& MakeSlider() {
        RectTransform& root = MakeBox("Slider", &canvas->object(), {100, 500}, {400, 40});
        root.object().Add<Image>();
        // Both areas stretch over the whole root with no inset, so fill and handle share the
        // track's 400 units: a value of 0.25 lies 100 units in, at x 200.
        RectTransform& fillArea = MakeRect("FillArea", &root.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        RectTransform& fill = MakeRect("Fill", &fillArea.object(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0});
        RectTransform& handleArea = MakeRect("HandleArea", &root.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        RectTransform& handle = MakeRect("Handle", &handleArea.object(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {20, 0});
        handle.object().Add<Image>();
        Slider& s = root.object().Add<Slider>();
        s.fillRect = &fill;
        s.handleRect = &handle;
        return s;
    }
    Canvas* canvas = nullptr;
};

TEST_F(SliderToggleTest, SliderSetFromCodeRunsTheHandlerOncePerChange) {
    Slider& s = MakeSlider();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetValue(0.25f);
    s.SetValue(0.25f);
    // The second call sets the value already held, so it adds no entry.
    EXPECT_EQ(seen, (std::vector<float>{0.25f}));
    EXPECT_EQ(s.fillRect->worldRect(), (Rect{100, 500, 100, 40}));
    EXPECT_EQ(s.handleRect->worldRect().center(), (Vec2{200, 520}));

    s.SetValue(7);  // clamped to the maximum
    s.SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1}));
    EXPECT_FLOAT_EQ(s.value(), 0.5f);

    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    // With whole numbers on a 0 to 10 range, 3.6 is rounded to 4, which lies 0.4 of the way along.
    s.SetValue(3.6f);
    EXPECT_EQ(seen.back(), 4);
    EXPECT_FLOAT_EQ(s.normalizedValue(), 0.4f);
}

TEST_F(SliderToggleTest, DragAlongTheTrackFollowsTheFinger) {
    Slider& s = MakeSlider();
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    backend->inner.Down(0, 200, 520);  // a press jumps to the finger
    Frames();
    EXPECT_FLOAT_EQ(s.value(), 0.25f);
    backend->inner.Move(0, 205, 560);  // below the drag threshold and off the track: still tracked along x
    Frames();
    EXPECT_FLOAT_EQ(s.value(), 0.2625f);
    backend->inner.Move(0, 400, 530);
    Frames();
    backend->inner.Move(0, 900, 530);  // past the end stays at the maximum
    Frames();
    backend->inner.Up(0, 900, 530);
    Frames();
    // Finger x 200, 205 and 400 give 100 / 400, 105 / 400 and 300 / 400, and 900 is held at 1. The
    // release at the same spot changes nothing and adds no entry.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.2625f, 0.75f, 1}));
    EXPECT_EQ(s.fillRect->anchorMax().x, 1);

    s.interactable = false;
    Drag({200, 520}, {300, 520});
    EXPECT_FLOAT_EQ(s.value(), 1);
}

TEST_F(SliderToggleTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    RectTransform& box = MakeBox("Layout", &canvas->object(), {100, 100}, {80, 80});
    box.object().Add<Image>();
    RectTransform& mark = MakeRect("Check", &box.object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    Toggle& t = box.object().Add<Toggle>();
    t.graphic = &mark.object().Add<Image>();
    t.SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    t.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Tap(140, 140);
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(t.graphic->enabled());
    Tap(140, 140);
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(t.graphic->enabled());
    // The toggle is off already, so this adds no third entry.
    t.SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(SliderToggleTest, GroupKeepsOneToggleOn) {
    ToggleGroup& group = canvas->object().Add<ToggleGroup>();
    Toggle* tabs[3];
    for (int i = 0; i < 3; ++i) {
        RectTransform& rt = MakeBox("Tab", &canvas->object(), {100.f + 200.f * static_cast<float>(i), 100}, {150, 80});
        rt.object().Add<Image>();
        tabs[i] = &rt.object().Add<Toggle>();
        tabs[i]->SetIsOnWithoutNotify(i == 0);
        tabs[i]->SetGroup(&group);
    }
    int offs = 0;
    tabs[0]->onValueChanged.AddListener([&](bool on) { offs += on ? 0 : 1; });
    // The tabs start at x 100, 300 and 500 and are 150 wide, so x 350 hits tabs[1].
    Tap(350, 140);
    EXPECT_FALSE(tabs[0]->isOn());
    EXPECT_TRUE(tabs[1]->isOn());
    EXPECT_EQ(offs, 1);
    Tap(350, 140);  // pressing the tab that is on keeps it on
    EXPECT_TRUE(tabs[1]->isOn());
    group.allowSwitchOff = true;
    // With switching off allowed, the same tap that kept the tab on now leaves the group with none
    // on.
    Tap(350, 140);
    EXPECT_FALSE(group.AnyTogglesOn());
}

}  // namespace
}  // namespace mw::test
