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

    // The play area for a screen: width and height in pixels, truncated.
    static void Fit(float width, float height, int32_t& outWidth, int32_t& outHeight);
};

}  // namespace mw
