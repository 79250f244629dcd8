/*
 * Clips children to the axis-aligned world bounds of this object's rect, if any.
 */
#include "engine/ui/RectMask.h"

#include "engine/Object.h"

namespace mw {

std::optional<Rect> RectMask::ChildClip() {
    auto* rt = object().Get<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->CurrentWorldRect();
}

}  // namespace mw
