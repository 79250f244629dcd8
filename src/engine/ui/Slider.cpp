/*
 * Holds a value between two limits and shows it by moving the anchors of the fill and handle
 * rects. A pointer position becomes a fraction of the track, then a value through
 * SetNormalizedValue, and ends in Set, as changes from code do; there the value is clamped,
 * stored, shown and reported, in that order.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace mw {

float Slider::ClampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN is unequal even to itself, so a stored one would make each later Set look like a change.
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) { SetValue(Lerp(minValue, maxValue, Clamp01(n))); }

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    // Compared after clamping, so pushing past a limit where the value already sits runs no
    // handlers.
    bool changed = nv != value_;
    value_ = nv;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = vertical() ? 1 : 0;
    auto setAxis = [axis](Vec2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (fillRect) {
        Vec2 lo = fillRect->anchorMin(), hi = fillRect->anchorMax();
        // At n = 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7.
        if (reversed()) fillRect->SetAnchors(setAxis(lo, 1 - n), setAxis(hi, 1));
        else fillRect->SetAnchors(setAxis(lo, 0), setAxis(hi, n));
    }
    if (handleRect) {
        float at = reversed() ? 1 - n : n;
        handleRect->SetAnchors(setAxis(handleRect->anchorMin(), at), setAxis(handleRect->anchorMax(), at));
    }
}

RectTransform* Slider::track() const {
    if (handleRect && handleRect->parentRect()) return handleRect->parentRect();
    if (fillRect && fillRect->parentRect()) return fillRect->parentRect();
    return object().Get<RectTransform>();
}

void Slider::SetFromPointer(Vec2 p) {
    RectTransform* t = track();
    if (!interactable || !t) return;
    Rect r = t->rect();
    Vec2 local = t->transform().InverseTransformPoint({p, 0}).xy();
    float extent = vertical() ? r.height : r.width;
    if (extent <= 0) return;
    // r is measured from the pivot: a width of 200 with r.x at -100 and local.x at -50 gives 0.25,
    // or 0.75 when reversed.
    float n = vertical() ? (local.y - r.y) / r.height : (local.x - r.x) / r.width;
    if (reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace mw
