#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

namespace mw {

void VerticalLayoutGroup::Arrange() {
    auto* self = object().Get<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> rows;
    for (Transform* ch : transform().children())
        if (auto* rt = ch->object().Get<RectTransform>(); rt && ch->object().activeSelf()) rows.push_back(rt);
    float total = paddingTop + paddingBottom;
    for (size_t i = 0; i < rows.size(); ++i) total += rows[i]->size().y + (i > 0 ? spacing : 0);
    if (fitHeight && self->size().y != total) self->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, total);

    Rect own = self->rect();
    float down = paddingTop;  // from this rect's top to the next child's top
    for (RectTransform* rt : rows) {
        float h = rt->size().y;
        // Child localPositions are relative to this rect's pivot, as rect() is.
        float top = own.y + own.height - down;
        rt->transform().localPosition.y = top - h * (1 - rt->pivot().y);
        rt->Apply();
        down += h + spacing;
    }
}

}  // namespace mw
