// A sprite or a plain colour filling a UI rect; gauges fill part of it.
//
// Contract: as for every graphic (Graphic.h). `sprite` is a name, looked up when drawn, so an
// unknown one never crashes; fill values outside 0..1 are clamped when drawn.
// `spriteSize` is set once by the window backend; headless, it is empty and preserveAspect fills
// the rect.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/ui/Graphic.h"

namespace mw {

class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical };

    // A named sprite from assets/sprites; empty draws a plain rectangle of `color`.
    std::string sprite;
    int frame = 0;
    // Horizontal fills from the left (origin 0) or right (1); vertical from the bottom (0) or top (1).
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;
    // Fits the sprite inside the rect at its own aspect, placed by the pivot.
    bool preserveAspect = false;

    // The size in pixels of a sprite's frame, when the backend knows it (needed by preserveAspect).
    static inline std::function<std::optional<Vec2>(const std::string& sprite, int frame)> spriteSize;

    void Collect(std::vector<DrawCommand>& out, const std::optional<Rect>& clip, const Affine& world) override;
};

}  // namespace mw
