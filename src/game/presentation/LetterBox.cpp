/*
 * Fits the UI to the screen: it picks whether the canvases scale by width or by height, publishes
 * the play area in static fields and resizes the menus. Awake fits once. Update fits again when
 * the screen differs from the size stored by the last fit.
 */
#include "game/presentation/LetterBox.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/MainMenu.h"

namespace mw {

// A screen wider than 1:2 keeps its height, so 1080 by 1920 stays as it is; otherwise 1080 by 2400
// gives 1080 by 2160.
void LetterBox::Fit(float width, float height, int32_t& outWidth, int32_t& outHeight) {
    outWidth = static_cast<int32_t>(width);
    if (width / height > 0.5f) outHeight = static_cast<int32_t>(height);
    else outHeight = static_cast<int32_t>(width * 18.f / 9.f);
}

void LetterBox::Awake() {
    FitScreen();
    Log::Write("Set LetterBox");
}

void LetterBox::Update() {
    if (static_cast<float>(Screen::width) != screenWidth || static_cast<float>(Screen::height) != screenHeight) {
        FitScreen();
        menuPending_ = true;
    }
    // A false Refit keeps the request for the next frame.
    if (menuPending_ && MainMenu::instance) menuPending_ = !MainMenu::instance->Refit();
    else menuPending_ = false;
}

void LetterBox::FitScreen() {
    screenWidth = static_cast<float>(Screen::width);
    screenHeight = static_cast<float>(Screen::height);
    if (thisCanvasScaler) thisCanvasScaler->SetReferenceResolution({screenWidth, screenHeight});
    const bool wide = screenWidth / screenHeight > 0.5f;
    for (Canvas* c : {mainCanvasScaler, thisCanvasScaler})
        if (c) c->SetMatchWidthOrHeight(wide ? 1.f : 0.f);
    Fit(screenWidth, screenHeight, realWidth, realHeight);
    if (sample) {
        sample->object().SetActive(!wide);
        if (!wide)
            for (RectTransform* m : menus)
                if (m) m->SetSizeDelta(sample->sizeDelta());
    }
}

}  // namespace mw
