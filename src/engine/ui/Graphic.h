// Base of what the UI draws (images, texts): colour, tint and whether it takes touches.
//
// Contract: a graphic is a component of a UI object (one with a RectTransform) and draws nothing
// without one. Collect is called by the UI's drawing pass once per frame while the object is
// active; it appends commands that own copies of what they need, so nothing points back into the
// graphic after the pass.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/render/DrawList.h"

namespace mw {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // A touch on a raycast target goes to it (and its handlers) instead of what lies beneath.
    bool raycastTarget = true;
    // Set by buttons, toggles and sliders (pressed, disabled); multiplies `color` when drawn.
    Color tint = Color::White();

    RectTransform* rectTransform() const;
    // True when the point (play-area pixels) is inside this graphic's rect; `world` is the
    // object's world matrix, which the UI's passes work out on their way down the tree.
    bool Contains(Vec2 p) const;
    bool Contains(Vec2 p, const Affine& world) const;
    // Appends this graphic's draw commands, clipped by `clip` when set.
    virtual void Collect(std::vector<DrawCommand>& out, const std::optional<Rect>& clip, const Affine& world) = 0;

protected:
    // The rect's bounds in play-area pixels under the world matrix.
    static Rect Bounds(const Rect& local, const Affine& world);
    Color DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

private:
    mutable RectTransform* rect_ = nullptr;  // an object's rect lives as long as its graphics
};

}  // namespace mw
