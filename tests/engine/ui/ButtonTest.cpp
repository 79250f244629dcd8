// Clicks, handlers that come and go, the press tint, touch guards and which rect is on top.
#include "engine/ui/Button.h"

#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "UiFixture.h"

namespace mw::test {
namespace {

class ButtonTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &Canvas::Create("Canvas");
    }
    // A button with an image covering (x, y, 200, 100).
    Button& MakeButton(const char* name, Vec2 at, Object* parent = nullptr) {
        RectTransform& rt = MakeBox(name, parent ? parent : &canvas->object(), at, {200, 100});
        rt.object().Add<Image>();
        return rt.object().Add<Button>();
    }
    Canvas* canvas = nullptr;
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicksOnce) {
    Button& b = MakeButton("Ok", {100, 100});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    backend->inner.Down(0, 150, 150);
    Frames();
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(b.object().Get<Image>()->tint, b.pressedColor);
    EXPECT_EQ(clicks, 0);
    backend->inner.Up(0, 160, 140);
    Frames();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b.object().Get<Image>()->tint, b.normalColor);
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ReleaseOutsideOrOnAnotherButtonDoesNotClick) {
    Button& a = MakeButton("A", {100, 100});
    Button& other = MakeButton("B", {400, 100});
    int clicksA = 0, clicksB = 0;
    a.onClick.AddListener([&] { ++clicksA; });
    other.onClick.AddListener([&] { ++clicksB; });
    Drag({150, 150}, {700, 900});
    Drag({150, 150}, {450, 150});
    EXPECT_EQ(clicksA, 0);
    EXPECT_EQ(clicksB, 0);
    // Sliding off shows the normal colour; coming back before the release still clicks.
    backend->inner.Down(0, 150, 150);
    Frames();
    backend->inner.Move(0, 700, 900);
    Frames();
    EXPECT_FALSE(a.pressed());
    backend->inner.Move(0, 120, 120);
    Frames();
    EXPECT_TRUE(a.pressed());
    backend->inner.Up(0, 120, 120);
    Frames();
    EXPECT_EQ(clicksA, 1);
}

TEST_F(ButtonTest, HandlersRemovedAndAddedAgain) {
    Button& b = MakeButton("Skill", {100, 100});
    std::vector<int> calls;
    uint64_t first = b.onClick.AddListener([&] { calls.push_back(1); });
    b.onClick.AddListener([&] { calls.push_back(2); });
    Tap(150, 150);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    EXPECT_TRUE(b.onClick.RemoveListener(first));
    EXPECT_FALSE(b.onClick.RemoveListener(first));
    Tap(150, 150);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));

    b.onClick.RemoveAllListeners();
    Tap(150, 150);
    EXPECT_EQ(calls.size(), 3u);

    // A handler that rebinds the button, as a skill choice does, takes effect from the next click.
    b.onClick.AddListener([&] {
        calls.push_back(3);
        b.onClick.RemoveAllListeners();
        b.onClick.AddListener([&] { calls.push_back(4); });
    });
    Tap(150, 150);
    Tap(150, 150);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2, 3, 4}));
}

TEST_F(ButtonTest, NotInteractableInactiveOrDisabledTakesNoClick) {
    Button& b = MakeButton("Ok", {100, 100});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    b.interactable = false;
    Tap(150, 150);
    EXPECT_EQ(b.object().Get<Image>()->tint, b.disabledColor);
    b.interactable = true;
    b.object().SetActive(false);
    Tap(150, 150);
    EXPECT_FALSE(EventSystem::IsPointerOverUi(Vec2{150, 150}));
    b.object().SetActive(true);
    b.SetEnabled(false);
    Tap(150, 150);
    EXPECT_EQ(clicks, 0);
    b.SetEnabled(true);
    Tap(150, 150);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TouchGuardTakesTouchesBeforeWhatLiesBeneath) {
    Button& b = MakeButton("Pause", {100, 100});
    int clicks = 0;
    b.onClick.AddListener([&] { ++clicks; });
    RectTransform& guard = MakeRect("TouchGuard", &canvas->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    guard.object().Add<Image>().color = Color::Clear();

    backend->inner.Down(7, 150, 150);
    Frames();
    EXPECT_TRUE(EventSystem::IsPointerOverUi(int64_t{7}));
    backend->inner.Up(7, 150, 150);
    Frames();
    EXPECT_TRUE(EventSystem::IsPointerOverUi(int64_t{7}));  // still known in the frame it ends
    EXPECT_EQ(clicks, 0);

    guard.object().SetActive(false);
    Tap(150, 150, 8);
    EXPECT_EQ(clicks, 1);
    // A touch on empty space is the game's.
    backend->inner.Down(9, 900, 1500);
    Frames();
    EXPECT_FALSE(EventSystem::IsPointerOverUi(int64_t{9}));
}

TEST_F(ButtonTest, TopmostTargetWinsLaterSiblingsAndHigherCanvasesOnTop) {
    Button& under = MakeButton("Under", {100, 100});
    Button& over = MakeButton("Over", {150, 150});
    std::vector<const char*> hits;
    under.onClick.AddListener([&] { hits.push_back("under"); });
    over.onClick.AddListener([&] { hits.push_back("over"); });

    Tap(200, 180);  // inside both
    Tap(120, 120);  // only under
    over.transform().SetAsFirstSibling();
    Tap(200, 180);
    // A text over the button is not a raycast target unless asked to be.
    RectTransform& label = MakeBox("Label", &canvas->object(), {100, 100}, {400, 400});
    Text& text = label.object().Add<Text>();
    text.text = "label";
    Tap(200, 180);
    text.raycastTarget = true;
    Tap(200, 180);
    text.raycastTarget = false;
    // A canvas earlier in root order but sorted higher is on top of the whole other canvas.
    Canvas& popup = Canvas::Create("Popup");
    canvas->transform().SetAsLastSibling();
    popup.sortOrder = 5;
    Button& ok = MakeButton("PopupOk", {150, 150}, &popup.object());
    ok.onClick.AddListener([&] { hits.push_back("popup"); });
    Tap(200, 180);

    EXPECT_EQ(hits, (std::vector<const char*>{"over", "under", "under", "under", "popup"}));
}

}  // namespace
}  // namespace mw::test
