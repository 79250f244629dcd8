// A window onto a taller content rect that a finger drags or the mouse wheel scrolls (lists).
//
// Contract: `content` and `viewport` are not owned; they must be this object or objects under it,
// set before the first frame it is shown. The content is clamped after each drag and scroll and on
// every pass of the UI tree while enabled, so growing or shrinking a list never leaves it showing
// empty space.
#pragma once

#include "engine/ui/UiBehaviour.h"

namespace mw {

class RectTransform;

// The content stays clamped to its bounds: it never shows empty space past its top or bottom,
// and content shorter than the window sits at the window's top.
class ScrollRect : public UiBehaviour {
public:
    RectTransform* content = nullptr;
    // The visible window; this object's own rect when unset. Everything under this object is
    // clipped to it.
    RectTransform* viewport = nullptr;
    bool vertical = true;
    bool horizontal = false;
    // Canvas units per wheel notch.
    float scrollSensitivity = 60;

    // 1 at the top of the content, 0 at the bottom.
    float verticalNormalizedPosition();
    void SetVerticalNormalizedPosition(float n);
    // Moves the content back inside its bounds.
    void ClampContent();

    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }
    std::optional<Rect> ChildClip() override;
    void OnDrag(const PointerEventData& e) override;
    void OnScroll(float notches) override;

private:
    RectTransform* window() const;
    void MoveContent(Vec2 worldDelta);
};

}  // namespace mw
