// Decides the UI scaling and the usable 1:2 play area on the first build of its scene, and
// publishes the area's size for the game managers and the menu.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace mw {

class Canvas;
class RectTransform;

class LetterBox : public Component {
public:
    // Usable play area in pixels; kept across scene loads.
    static inline int32_t realWidth = 1080;
    static inline int32_t realHeight = 2160;

    Canvas* mainCanvasScaler = nullptr;  // scene
    Canvas* thisCanvasScaler = nullptr;  // scene
    RectTransform* lbTop = nullptr;
    RectTransform* lbBottom = nullptr;
    RectTransform* lbLeft = nullptr;
    RectTransform* lbRight = nullptr;
    float screenWidth = 0, screenHeight = 0;
    RectTransform* fullRect = nullptr;
    RectTransform* sample = nullptr;
    std::vector<RectTransform*> menus;

    void Awake() override;
    // A change of the play area (a resized window, full screen) fits everything again, and the
    // menu puts its pages back where they belong at the new size.
    void Update() override;

    // The play area for a screen: width and height in pixels, truncated.
    static void Fit(float width, float height, int32_t& outWidth, int32_t& outHeight);

private:
    void FitScreen();
    bool menuPending_ = false;  // the menu was moving a page at the change; it refits when it stops
};

}  // namespace mw
