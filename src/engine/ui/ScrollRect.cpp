/*
 * Scrolls by moving the content's transform behind the window. A drag or a wheel notch goes
 * through MoveContent, which drops movement on an axis that is off and then has ClampContent pull
 * the content back over the window. The normalized position is worked out from the two world rects
 * on each call, so no scroll offset is stored that could go stale.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace mw {

namespace {
// How far to move a content span [cMin, cMax] so it covers the window span [vMin, vMax].
float ClampShift(float cMin, float cMax, float vMin, float vMax, bool topFirst) {
    // Content that fits is pinned to one edge: a span of 0 to 50 in a window of 0 to 200 moves by
    // 150 with topFirst, else by 0.
    if (cMax - cMin <= vMax - vMin) return topFirst ? vMax - cMax : vMin - cMin;
    // From here on the content is longer than the window, so it can leave a gap at one end at
    // most.
    if (cMax < vMax) return vMax - cMax;
    if (cMin > vMin) return vMin - cMin;
    return 0;
}
}  // namespace

RectTransform* ScrollRect::window() const { return viewport ? viewport : object().Get<RectTransform>(); }

std::optional<Rect> ScrollRect::ChildClip() {
    RectTransform* w = window();
    if (!w) return std::nullopt;
    return w->CurrentWorldRect();
}

void ScrollRect::MoveContent(Vec2 d) {
    if (!content) return;
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    Transform& t = content->transform();
    t.SetPosition(t.position() + Vec3{d, 0});
    ClampContent();
}

void ScrollRect::ClampContent() {
    RectTransform* w = window();
    if (!content || !w) return;
    Rect v = w->worldRect();
    Rect c = content->worldRect();
    Vec2 d;
    if (vertical) d.y = ClampShift(c.y, c.y + c.height, v.y, v.y + v.height, true);
    if (horizontal) d.x = ClampShift(c.x, c.x + c.width, v.x, v.x + v.width, false);
    if (d.x == 0 && d.y == 0) return;
    Transform& t = content->transform();
    t.SetPosition(t.position() + Vec3{d, 0});
    content->Apply();
}

float ScrollRect::verticalNormalizedPosition() {
    RectTransform* w = window();
    if (!content || !w) return 1;
    Rect v = w->worldRect();
    Rect c = content->worldRect();
    float range = c.height - v.height;
    if (range <= 0) return 1;
    // With content 500 high and a window of 200 the range is 300: a content bottom 300 below the
    // window's gives 1, level bottoms give 0.
    return Clamp01((v.y - c.y) / range);
}

void ScrollRect::SetVerticalNormalizedPosition(float n) {
    RectTransform* w = window();
    if (!content || !w) return;
    Rect v = w->worldRect();
    Rect c = content->worldRect();
    float range = c.height - v.height;
    if (range <= 0) return ClampContent();
    float wantBottom = v.y - Clamp01(n) * range;
    Transform& t = content->transform();
    t.SetPosition(t.position() + Vec3{0, wantBottom - c.y, 0});
    content->Apply();
}

void ScrollRect::OnDrag(const PointerEventData& e) { MoveContent(e.delta); }

// A notch away from the user shows what lies above: the content moves down.
void ScrollRect::OnScroll(float notches) {
    // The absolute value keeps a flipped scale from reversing the wheel.
    float scale = std::fabs(transform().lossyScale().y);
    MoveContent({0, -notches * scrollSensitivity * scale});
}

}  // namespace mw
