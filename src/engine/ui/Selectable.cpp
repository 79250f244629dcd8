/*
 * Keeps two flags for a press, one for the finger being down and one for it being over the widget,
 * and turns them together with interactable into one tint on the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiNode.h"

namespace mw {

Graphic* Selectable::target() const {
    if (targetGraphic) return targetGraphic;
    const auto& own = UiNode::Of(object()).graphics;
    return own.empty() ? nullptr : own.front();
}

void Selectable::RefreshTint() {
    Graphic* g = target();
    if (!g) return;
    if (!interactable) g->tint = disabledColor;
    else if (pressed()) g->tint = pressedColor;
    else g->tint = normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pressed_ = over_ = true;
    RefreshTint();
}

// pressed_ stays set when the finger slides off, so sliding back on brings the pressed tint back.
void Selectable::OnPointerOver(bool over) {
    over_ = over;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = over_ = false;
    RefreshTint();
}

void Selectable::OnDisable() {
    pressed_ = over_ = false;
    if (Graphic* g = target()) g->tint = Color::White();
}

}  // namespace mw
