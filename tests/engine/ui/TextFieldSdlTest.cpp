// A text field typed into through the desktop backend's real input path: SDL's mouse, text input,
// composition and key events, pushed as the window system sends them.
#include "engine/ui/TextField.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/sdl/PlayArea.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mw::test {
namespace {

// Drives one text field on a dummy-driver SDL window by queueing mouse, text, composition and key
// events and then running frames, which is when the field's state changes. SetUp builds the
// window, the runtime on top of it and a canvas with an 800 by 100 field at its centre, limited to
// 12 bytes. The test gives the field the keyboard with a click, edits, then ends with Return,
// checking SDL's own text input state along the way.
class TextFieldSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Runtime::ResetAll();
        // SDL reads this hint when its video starts, so it has to be set before the window is
        // created.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = SdlBackend::Create();
        ASSERT_NE(window, nullptr);
        runtime = std::make_unique<Runtime>(*window);
        Canvas& canvas = Canvas::Create("Canvas", {1080, 2160}, 0);
        box = &RectTransform::Create("Field", &canvas.object());
        box->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        box->SetSizeDelta({800, 100});
        box->object().Add<Image>().raycastTarget = true;
        field = &box->object().Add<TextField>();
        field->maxBytes = 12;
        RectTransform& label = RectTransform::Create("Text", &box->object());
        field->textComponent = &label.object().Add<Text>();
        Frames(2);
    }
    void TearDown() override {
        Runtime::ResetAll();
        // The runtime was built on a reference to the window, so it goes first.
        runtime.reset();
        window.reset();
        Log::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame();
    }
    // A left click at a play-area point, in the window's pixels as SDL sends it.
    void Click(Vec2 at) {
        int w = 0, h = 0;
        // Relies on the test's window having SDL's ID 1.
        SDL_GetWindowSize(SDL_GetWindowFromID(1), &w, &h);
        const Vec2 p = PlayArea::Fit(w, h).ToWindow(at);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<Sint32>(p.x);
            e.button.y = static_cast<Sint32>(p.y);
            SDL_PushEvent(&e);
            // A frame after each event keeps press and release in separate frames.
            Frames(1);
        }
    }
    std::unique_ptr<SdlBackend> window;
    std::unique_ptr<Runtime> runtime;
    RectTransform* box = nullptr;
    TextField* field = nullptr;
};

TEST_F(TextFieldSdlTest, TypedComposedAndErasedThroughTheWindowsTextInput) {
    // Dropped means not kept for later either: after the click the field holds just "a".
    window->TypeText("early");
    Frames(1);
    EXPECT_EQ(field->text(), "") << "text typed while no field has the keyboard is dropped";
    EXPECT_FALSE(SDL_IsTextInputActive());

    Click(box->worldRect().center());
    Frames(1);
    ASSERT_TRUE(field->editing());
    EXPECT_TRUE(SDL_IsTextInputActive()) << "the window's text input is on while the field has the keyboard";

    window->TypeText("a");
    window->ComposeText("ほ");
    Frames(1);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(field->textComponent->text, "aほ|") << "the composition shows after the text";
    window->PressKey("Backspace");  // the input method's: the composition takes it
    window->ComposeText("");
    // All three inputs are handled in one frame, and the "a" from before must survive the
    // Backspace.
    window->TypeText("星한");
    Frames(1);
    EXPECT_EQ(field->text(), "a星한");
    // With no composition open, the key now erases from the field itself: 7 bytes become 4.
    window->PressKey("Backspace");
    Frames(1);
    EXPECT_EQ(field->text(), "a星") << "one character, all three of its bytes";
    // The field holds 1 + 3 = 4 bytes. Two more characters make 10, and the third would make 13,
    // so it is left out whole and cut() reports it.
    window->TypeText("별빛별");  // 9 bytes more than the 12 allowed: cut between characters
    Frames(1);
    EXPECT_EQ(field->text(), "a星별빛");
    EXPECT_TRUE(field->cut());

    window->PressKey("Return");
    Frames(1);
    EXPECT_FALSE(field->editing());
    EXPECT_FALSE(SDL_IsTextInputActive()) << "the text input is off again";
    window->TypeText("late");
    Frames(1);
    EXPECT_EQ(field->text(), "a星별빛");
}

}  // namespace
}  // namespace mw::test
