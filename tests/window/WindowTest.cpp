// The real desktop backend in a (virtual) window: a small scene renders to a picture that is not
// blank, texts put pixels on it, mouse and finger events arrive as touches, and F11 goes to full
// screen and back.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sdl/PlayArea.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/WindowPlacement.h"
#include "engine/device/Storage.h"
#include "game/meta/ScreenshotNotice.h"
#include "scenes/common/SaveBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mw::test {
namespace {

// These tests open a real SDL window, push synthetic SDL events or key presses into it, run a few
// engine frames, and check what the engine then reports or draws. The fixture creates the backend
// first and a Runtime on top of it, and takes both down in the opposite order after clearing the
// engine's global state. Input takes effect only when a frame runs, so the tests push first, then
// call Frames, then look at Input, Screen or a probe component. Pictures take a longer way round:
// they are saved as a PNG, loaded again and read pixel by pixel.
class PauseProbe : public Component {
public:
    void OnApplicationPause(bool paused) override { last = paused; }
    // Empty until the first pause call, so a test can tell "never told" from "told false".
    std::optional<bool> last;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the backend is created, so that SDL needs no sound device; the 1 overwrites a
        // value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Runtime::ResetAll();
        backend = SdlBackend::Create();
        // A failed assertion here skips the test body but TearDown still runs, with runtime still
        // null; resetting a null pointer does nothing.
        ASSERT_NE(backend, nullptr) << "no window could be opened";
        runtime = std::make_unique<Runtime>(*backend);
    }
    void TearDown() override {
        Runtime::ResetAll();
        // The runtime was built on *backend, so it goes first. The members are declared in the
        // order that gives the same sequence when they are destroyed.
        runtime.reset();
        backend.reset();
    }
    // Use this only while the loop is expected to go on: a frame that returns false fails the
    // test. The assertion leaves just this helper, not the calling test.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(runtime->Frame());
    }
    // A UI rectangle anchored at the canvas's lower-left corner, in canvas units.
    RectTransform& MakeRect(Object& canvas, Vec2 position, Vec2 size) {
        RectTransform& r = RectTransform::Create("rect", &canvas);
        r.SetAnchors({0, 0}, {0, 0});
        r.SetPivot({0, 0});
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(position);
        return r;
    }
    // The caller owns the returned surface and must free it. It is null when the file could not be
    // loaded or converted. The process id in the file name keeps test processes running at once
    // from overwriting each other's picture.
    SDL_Surface* Screenshot() {
        auto path = std::filesystem::temp_directory_path() / ("mw-window-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(backend->SaveScreenshot(path.string()));
        SDL_Surface* loaded = IMG_Load(path.string().c_str());
        if (!std::getenv("MW_KEEP_SCREENSHOT")) std::filesystem::remove(path);
        if (!loaded) return nullptr;
        // RGBA32 puts the bytes in the order R, G, B, A on every platform, four to a pixel, which
        // is what At reads.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }
    static SDL_Color At(SDL_Surface* s, int x, int y) {  // y up, as the game counts
        // Surface rows run from the top down, so y = 0 reads row h - 1. Rows are stepped by pitch,
        // since a row may be padded beyond w * 4 bytes. There is no range check: x must be below w
        // and y below h, neither negative.
        const auto* p = static_cast<const Uint8*>(s->pixels) + (s->h - 1 - y) * s->pitch + x * 4;
        return {p[0], p[1], p[2], 255};
    }

    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(WindowTest, SceneRendersToANonBlankScreenshotWithText) {
    Camera::background = {0.1f, 0.1f, 0.3f, 1};
    const char* sprites[] = {"planet", "background", "coin", "no_such_sprite"};
    float x = -150;
    for (const char* name : sprites) {
        Object& o = CreateObject(name);
        o.transform.localPosition = {x, 150, 0};
        // The std::string makes this compare the text; two const char pointers would compare
        // addresses.
        bool back = name == std::string("background");
        o.transform.localScale = back ? Vec3{0.25f, 0.25f, 1} : Vec3{2, 2, 1};
        o.Add<SpriteRenderer>(name).sortingOrder = back ? -1 : 0;
        // The four objects stand at x = -150, -50, 50 and 150.
        x += 100;
    }
    Object& anim = CreateObject("animated");
    anim.transform.localPosition = {0, -100, 0};
    anim.Add<SpriteRenderer>();
    anim.Add<SpriteAnimator>("explosion");

    Canvas& canvas = Canvas::Create("Hud", {1080, 2160});
    Image& fill = MakeRect(canvas.object(), {40, 40}, {300, 120}).object().Add<Image>();
    fill.color = {1, 0, 0, 1};
    RectTransform& labelRect = MakeRect(canvas.object(), {40, 400}, {1000, 200});
    Text& label = labelRect.object().Add<Text>();
    label.text = "SCORE 1234 スコア 점수";
    label.fontSize = 64;
    label.color = {1, 1, 1, 1};

    Frames(5);
    mw::Rect where = labelRect.worldRect();
    SDL_Surface* shot = Screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, Screen::width);
    EXPECT_EQ(shot->h, Screen::height);

    std::set<std::tuple<int, int, int>> colours;
    // Every second pixel in both directions is enough to count colours and reads about a quarter
    // of the picture. A picture holding only the clear colour would give a single entry.
    for (int y = 0; y < shot->h; y += 2)
        for (int xx = 0; xx < shot->w; xx += 2) {
            SDL_Color c = At(shot, xx, y);
            colours.insert({c.r, c.g, c.b});
        }
    EXPECT_GE(colours.size(), 6u) << "the picture is nearly blank";

    // The fill sits where the UI put it: 40 canvas units from the lower-left corner.
    float k = static_cast<float>(Screen::width) / 1080.f;
    // k turns canvas units into pixels: in a window 540 wide it is 0.5, so this reads pixel (50,
    // 50). The point (100, 100) lies well inside the fill, which spans 40 to 340 across and 40 to
    // 160 up.
    SDL_Color red = At(shot, static_cast<int>(100 * k), static_cast<int>(100 * k));
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    SDL_Color bg = At(shot, 2, shot->h - 3);  // the camera's background colour
    // The blue of 0.3 is 76.5 out of 255; the tolerance leaves room for rounding.
    EXPECT_NEAR(bg.b, 77, 3);

    int white = 0;
    // The label's world rectangle is used directly as pixel coordinates, with y up as At expects.
    for (int y = static_cast<int>(where.y); y < static_cast<int>(where.y + where.height); ++y)
        for (int xx = static_cast<int>(where.x); xx < static_cast<int>(where.x + where.width); ++xx) {
            SDL_Color c = At(shot, xx, y);
            // All three channels must be high, so neither the red fill nor the dark blue
            // background counts as text.
            white += c.r > 200 && c.g > 200 && c.b > 200;
        }
    EXPECT_GT(white, 200) << "the text drew no pixels";
    SDL_FreeSurface(shot);
}

TEST_F(WindowTest, MouseAndFingersBecomeTouchesOnceEach) {
    Frames(1);
    // With no bars, window coordinates and play area coordinates differ only in the direction of
    // y, and the positions expected below rely on that.
    ASSERT_EQ(Screen::height, 2 * Screen::width) << "the default window is 9:18 with no bars";
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = 100;
    e.button.y = 200;
    SDL_PushEvent(&e);
    SDL_Event dup = e;  // the same press passed on from a touch screen is ignored
    dup.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&dup);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 7;
    f.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window with y down, so 0.75 here becomes 0.25
    // of the height counted from the bottom.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    SDL_PushEvent(&f);
    SDL_Event mouseAsFinger = f;  // the mouse echoed as a finger is ignored
    mouseAsFinger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    SDL_PushEvent(&mouseAsFinger);
    Frames(1);
    // Four events went in and two touches come out. Their ids are 0 and 1 in order of arrival, not
    // SDL's own finger id 3.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, static_cast<float>(Screen::height - 200)}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_NEAR(Input::GetTouch(1).position.x, 0.25f * Screen::width, 0.5f);
    EXPECT_NEAR(Input::GetTouch(1).position.y, 0.25f * Screen::height, 0.5f);

    SDL_Event up = e;
    up.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&up);
    Frames(1);
    // A lifted touch is still reported in the frame that ends it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(WindowTest, ARightClickPinsTheHeldEndSoTheMouseCanHoldBoth) {
    Frames(1);
    auto button = [](Uint32 type, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);  // holds the first end
    Frames(1);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 200);  // pins it
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200);
    // The second frame matters: a touch that had really ended would be gone by then, while the
    // pinned one has settled to Stationary.
    Frames(2);
    ASSERT_EQ(Input::touchCount(), 1) << "the pinned finger stays down after the button is let go";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 400);  // the cursor grabs the other end
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 400);
    // The released touch ends in the first frame and is gone in the second, leaving the pinned
    // one.
    Frames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    SDL_Event space{};
    space.type = SDL_KEYDOWN;
    space.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&space);  // nothing held: the pins lift
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowTest, FocusLossPausesAndQuitEndsTheLoop) {
    auto& probe = CreateObject("probe").Add<PauseProbe>();
    Frames(1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    // The gain goes in first so that the loss is a change of focus whatever state the window was
    // in. SDL_PushEvent copies the event, so e can be changed and pushed again.
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Frames(1);
    ASSERT_TRUE(probe.last.has_value());
    EXPECT_TRUE(*probe.last);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    Frames(1);
    EXPECT_FALSE(*probe.last);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Frame is called directly because Frames would fail on the false expected here.
    EXPECT_FALSE(runtime->Frame());
}

// F11 fills the screen (the play area letterboxed in it) and F11 again gives the window back the
// size it had, also on a display without a window manager to restore it.
TEST_F(WindowTest, F11FillsTheScreenAndAgainBringsTheWindowBack) {
    Frames(2);
    // Copied now, because Screen follows the window and will change with F11.
    const int windowWidth = Screen::width, windowHeight = Screen::height;
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const PlayArea full = PlayArea::Fit(screen.w, screen.h);
    ASSERT_NE(full.height, windowHeight) << "the screen must be larger than the window";
    // The window system answers in its own time.
    const auto settle = [&](int width, int height) {
        // Stops as soon as the size matches, or after 60 frames; in that case the expectations
        // that follow report the wrong size.
        for (int i = 0; i < 60 && (Screen::width != width || Screen::height != height); ++i) Frames(1);
    };
    backend->PressKey("F11");
    settle(full.width, full.height);
    EXPECT_EQ(Screen::width, full.width);
    EXPECT_EQ(Screen::height, full.height);
    backend->PressKey("F11");
    settle(windowWidth, windowHeight);
    EXPECT_EQ(Screen::width, windowWidth);
    EXPECT_EQ(Screen::height, windowHeight);
}

// F12 keeps the last frame in the data folder's screenshots folder and the notice names the file.
TEST_F(WindowTest, F12SavesAScreenshotInTheDataFolderAndSaysWhere) {
    const auto dir = std::filesystem::temp_directory_path() / ("mw-shots-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so the count of exactly one
    // file means something.
    std::filesystem::remove_all(dir);
    Storage::SetDataDir(dir.string());
    {
        // The scope closes with this block, before the first frame runs.
        Scene::BuildScope scope;
        BuildScreenshotNotice();
    }
    // F12 saves the last frame, so some must have been drawn first.
    Frames(2);
    backend->PressKey("F12");
    Frames(2);
    std::vector<std::filesystem::path> shots;
    // directory_iterator throws on a missing folder; with this check a missing one shows up as
    // zero shots below.
    if (std::filesystem::exists(dir / "screenshots"))
        for (const auto& e : std::filesystem::directory_iterator(dir / "screenshots")) shots.push_back(e.path());
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].extension(), ".png");
    EXPECT_GT(std::filesystem::file_size(shots[0]), 100u);
    ASSERT_NE(ScreenshotNotice::instance, nullptr);
    EXPECT_NE(ScreenshotNotice::instance->shown().find(shots[0].filename().string()), std::string::npos)
        << ScreenshotNotice::instance->shown();
    Storage::SetDataDir("");
    std::filesystem::remove_all(dir);
}

// The close button ends the loop unless the game takes it to ask first.
TEST_F(WindowTest, TheCloseButtonGoesToTheGameFirst) {
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = 0;
    int asked = 0;
    // True means the game has taken the close. The first call returns true and the loop goes on;
    // the second returns false and the loop ends.
    Runtime::SetCloseHandler([&asked] { return ++asked == 1; });
    SDL_PushEvent(&close);
    EXPECT_TRUE(runtime->Frame()) << "the game asks";
    SDL_PushEvent(&close);
    EXPECT_FALSE(runtime->Frame()) << "the game lets it quit";
    EXPECT_EQ(asked, 2);
}

// A kept placement puts the window back where it was, as large; one off every display is centred.
TEST_F(WindowTest, TheWindowComesBackWhereItWas) {
    backend->Restore({40, 30, 420, 860, false});
    Frames(3);
    const WindowPlacement back = backend->Placement();
    EXPECT_EQ(back.width, 420);
    EXPECT_EQ(back.height, 860);
    EXPECT_EQ(back.x, 40);
    EXPECT_EQ(back.y, 30);
    EXPECT_FALSE(back.fullScreen);
    // Far outside the display, so putting the window there unchanged would fail the two upper
    // bounds below.
    backend->Restore({90000, 90000, 400, 800, false});
    Frames(3);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const WindowPlacement centred = backend->Placement();
    EXPECT_LT(centred.x, screen.w);
    EXPECT_LT(centred.y, screen.h);
}

}  // namespace
}  // namespace mw::test
