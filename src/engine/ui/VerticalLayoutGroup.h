// Stacks the active child rects of a list top to bottom (leaderboard rows, learnt-skill icons).
//
// Contract: it moves only its direct children that are active, every frame before touches and
// drawing; a child's own place set by code is overwritten then. It holds no pointers, so children
// may come and go between frames.
#pragma once

#include "engine/Component.h"

namespace mw {

// Each child keeps its own height and anchors; only its vertical place is set: its top sits
// `paddingTop` + the heights and spacings of the active children before it below this rect's top.
class VerticalLayoutGroup : public Component {
public:
    float paddingTop = 0;
    float paddingBottom = 0;
    float spacing = 0;
    // Also sets this rect's height to fit the stacked children (the content of a scroll view).
    bool fitHeight = false;

    // Places the children now; the UI also does it every frame before touches and drawing.
    void Arrange();
};

}  // namespace mw
