// Walks the live UI: canvases in draw order, each tree in hierarchy order with its clip rects.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Transform.h"

namespace mw {

class Canvas;
class Graphic;
class ScrollRect;
class UiBehaviour;

class UiTree {
public:
    // Active, enabled canvases on root objects, bottom first: by sort order, then root order.
    static std::vector<Canvas*> Canvases();
    // Lays out every rect under every canvas and clamps scroll views, so Transforms are current.
    static void Layout();
    // Visits live graphics bottom first, with the clip that applies to each.
    static void ForEachGraphic(const std::function<void(Graphic&, const std::optional<Rect>&, const Affine&)>& fn);
    // Visits the live, enabled UI behaviours (buttons, sliders, ...) bottom first.
    static void ForEachBehaviour(const std::function<void(UiBehaviour&)>& fn);
    // The topmost live raycast target under the point (play-area pixels), or none.
    static Graphic* Raycast(Vec2 p);
    // The topmost live scroll view, for wheel notches when no pointer position is known.
    static ScrollRect* TopScrollRect();
};

}  // namespace mw
