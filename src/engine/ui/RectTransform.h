// Where a UI object sits inside its parent's rectangle: anchors, pivot, size and anchored position.
//
// Contract: the rectangle is part of its object and lives as long; its world values (worldRect,
// corners) are worked out from the current layout when asked, in play-area pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiNode.h"

namespace mw {

class Object;

// The rectangle lives in the object's own Transform: localPosition is the pivot point, relative to
// the parent's pivot. With the parent's rect (size P, pivot Q):
//   localPosition = -P*Q + P*(anchorMin + (anchorMax - anchorMin)*pivot) + anchoredPosition
//   size          = P*(anchorMax - anchorMin) + sizeDelta
// Moving the Transform (tweens, SetPosition) moves the anchored position with it; a parent that
// changes size keeps its children's anchored positions and size deltas.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    // Makes an object with a rectangle under `parent` (centred anchors and pivot, 100 x 100).
    static RectTransform& Create(std::string name, Object* parent);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;

    // keepRect false: the anchored position and size delta stay, so the rect follows the new anchors
    // (or turns about the new pivot point); keepRect true: the rect stays where it is in its parent.
    void SetAnchors(Vec2 min, Vec2 max, bool keepRect = false);
    void SetAnchorMin(Vec2 v, bool keepRect = false) { SetAnchors(v, anchorMax_, keepRect); }
    void SetAnchorMax(Vec2 v, bool keepRect = false) { SetAnchors(anchorMin_, v, keepRect); }
    void SetPivot(Vec2 p, bool keepRect = false);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Sets the size along one axis, keeping anchors and pivot point.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Size in the parent's units (before this object's scale).
    virtual Vec2 size() const;
    // The rectangle in this object's local space: the pivot is the origin.
    Rect rect() const { Vec2 s = size(); return {-s.x * pivot_.x, -s.y * pivot_.y, s.x, s.y}; }
    // Bottom-left, top-left, top-right, bottom-right, in play-area pixels.
    std::array<Vec3, 4> WorldCorners();
    // The axis-aligned bounds of the world corners.
    Rect worldRect();
    // The same from the Transforms as they are, without laying out first (the UI's own passes).
    std::array<Vec3, 4> CurrentWorldCorners() const;
    Rect CurrentWorldRect() const;
    // Hit test against the current Transform (no layout).
    bool ContainsWorldPoint(Vec2 p) const;

    RectTransform* parentRect() const;
    // Lays this rect and the rects below it out again (after a size, anchor or parent change).
    void Relayout();
    // Writes this rect's localPosition from its anchored position and the parent's current rect.
    virtual void Apply();
    // Lays out every rect from the canvas down to this one, so world values are current.
    void ApplyChain();
    // Apply() for a pass down the tree that already knows the parent's rect (size and pivot);
    // returns this rect's size.
    Vec2 ApplyUnder(const RectTransform* parent, Vec2 parentSize);

    void Awake() override { Apply(); }

protected:
    Vec2 Reference() const;
    Vec2 ReferenceIn(Vec2 parentSize, Vec2 parentPivot) const;

    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{100, 100};

private:
    Vec2 PendingAnchored() const;
    RectTransform* LookUpParentRect() const;
    void Write(Vec2 anchored) { WriteAt(anchored, Reference()); }
    void WriteAt(Vec2 anchored, Vec2 ref);
    friend struct UiNode;

    bool applied_ = false;
    Vec2 anchored_;            // the anchored position as last applied
    Vec2 written_;             // localPosition as last written; a difference means the Transform moved
    Vec2 ref_;                 // the anchor reference it was written against
    const Transform* refParent_ = nullptr;  // the parent it was written against
    // The parent's rect, found once per parent (by object id, which is never reused).
    mutable uint64_t cachedParentId_ = 0;
    mutable RectTransform* cachedParentRect_ = nullptr;
    mutable UiNode node_;  // this object's UI components
};

}  // namespace mw
