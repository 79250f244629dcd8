/*
 * Finds a graphic's rect through its UI node and tests or bounds it under a world matrix; a
 * missing rect is looked up again on the next call.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNode.h"

namespace mw {

RectTransform* Graphic::rectTransform() const {
    if (!rect_) rect_ = UiNode::Of(object()).rect;
    return rect_;
}

bool Graphic::Contains(Vec2 p) const { return Contains(p, transform().WorldMatrix()); }

bool Graphic::Contains(Vec2 p, const Affine& world) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    // Moving the point into local space keeps the test exact for rotated and scaled rects.
    Vec3 local = world.Inverse().Apply({p, 0});
    return rt->rect().Contains(local.xy());
}

Rect Graphic::Bounds(const Rect& r, const Affine& m) {
    Vec3 c[4] = {m.Apply({r.x, r.y, 0}), m.Apply({r.x, r.y + r.height, 0}), m.Apply({r.x + r.width, r.y + r.height, 0}),
                 m.Apply({r.x + r.width, r.y, 0})};
    return BoundsOf(c);
}

}  // namespace mw
