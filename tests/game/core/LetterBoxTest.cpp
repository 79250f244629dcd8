// The usable play area for screens at and beyond 1:2.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/LetterBox.h"

namespace mw {
namespace {

// Runs one LetterBox on a headless screen of each listed size and checks the play area it leaves
// in its static fields, the match value of both canvases, and whether the sample is shown. Each
// case builds its own backend, runtime and small scene, then runs a single frame, in which the
// letterbox does all its work. The expected numbers come from the case table at the end.
struct ScreenCase {
    int width, height;
    int32_t wantWidth, wantHeight;
    // Both canvases are expected to get the same match value: 1 for the screen shorter than 1:2, 0
    // from exactly 1:2 on.
    float wantMatch;
    bool sampleShown;
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.width << " x " << c.height << " -> " << c.wantWidth << " x " << c.wantHeight;
}

class LetterBoxTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    // The screen size is static and outlives a test, so it is put back to 1080 x 2160 for whatever
    // runs next in the same process.
    void TearDown() override {
        Runtime::ResetAll();
        Screen::width = 1080;
        Screen::height = 2160;
    }
};

TEST_P(LetterBoxTest, PlayAreaForTheScreen) {
    const ScreenCase c = GetParam();
    Runtime::ResetAll();
    HeadlessBackend backend(c.width, c.height);
    Runtime runtime(backend);
    // The capture has to exist before the frame runs, or the message checked at the end would be
    // missed.
    LogCapture log;
    LetterBox* box = nullptr;
    RectTransform* menu = nullptr;
    {
        Scene::BuildScope scope;
        Canvas& main = Canvas::Create("Main");
        Canvas& bars = Canvas::Create("Bars");
        RectTransform& sample = RectTransform::Create("Sample", &bars.object());
        sample.SetSizeDelta({300, 600});
        menu = &RectTransform::Create("Menu", &main.object());
        box = &CreateObject("LetterBox").Add<LetterBox>();
        box->mainCanvasScaler = &main;
        box->thisCanvasScaler = &bars;
        box->sample = &sample;
        box->menus = {menu};
    }
    runtime.Frame();
    EXPECT_EQ(LetterBox::realWidth, c.wantWidth);
    EXPECT_EQ(LetterBox::realHeight, c.wantHeight);
    EXPECT_EQ((c.width - LetterBox::realWidth) / 2, 0);
    EXPECT_FLOAT_EQ(box->mainCanvasScaler->matchWidthOrHeight(), c.wantMatch);
    EXPECT_FLOAT_EQ(box->thisCanvasScaler->matchWidthOrHeight(), c.wantMatch);
    EXPECT_EQ(box->thisCanvasScaler->referenceResolution(), Vec2(static_cast<float>(c.width), static_cast<float>(c.height)));
    EXPECT_EQ(box->sample->object().activeSelf(), c.sampleShown);
    if (c.sampleShown) {
        // With the sample shown, the menu takes over its size of 300 x 600. For the shorter screen
        // the menu's size is left unchecked.
        EXPECT_EQ(menu->sizeDelta(), Vec2(300, 600));
    }
    EXPECT_TRUE(log.Contains("Set LetterBox"));
}

// The play height is the smaller of the screen height and twice the width. For 1125 x 2436 that is
// 2250, which leaves 93 above and below; for 1080 x 1920 the full 1920 is below 2160 and stays.
INSTANTIATE_TEST_SUITE_P(Screens, LetterBoxTest,
                         ::testing::Values(ScreenCase{1080, 1920, 1080, 1920, 1.f, false},  // 9:16, margins 0 and 0
                                           ScreenCase{1080, 2340, 1080, 2160, 0.f, true},   // margins 0 and 90
                                           ScreenCase{1080, 2160, 1080, 2160, 0.f, true},   // exactly 1:2
                                           ScreenCase{1125, 2436, 1125, 2250, 0.f, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, hence names such as Screen1080x2340.
                             return "Screen" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace mw
