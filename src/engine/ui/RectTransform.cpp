/*
 * Computes rects from anchors and writes the result into each object's Transform. Changes pass
 * through WriteAt, which records what it wrote; PendingAnchored compares that record with the
 * Transform to notice outside moves and turn them into an anchored position. Setters therefore
 * read the pending position before they change a field, then write and lay out the children. Sizes
 * are not stored but worked out up the parent chain on request.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/UiNode.h"

namespace mw {

namespace {
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform& RectTransform::Create(std::string name, Object* parent) {
    Object& o = CreateObject(std::move(name), parent);
    return o.Add<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    // Comparing the object id makes the cache miss after a change of parent.
    if (cachedParentRect_ && cachedParentId_ == p->object().id()) return cachedParentRect_;
    return LookUpParentRect();
}

// Only a rect that was found is kept: a parent may get its rect after its children were made.
RectTransform* RectTransform::LookUpParentRect() const {
    Object& parent = transform().parent()->object();
    cachedParentRect_ = parent.Get<RectTransform>();
    cachedParentId_ = cachedParentRect_ ? parent.id() : 0;
    return cachedParentRect_;
}

// With a parent 200 wide, anchors 0 to 1 and a size delta of -20, the width is 180; without a
// parent the size is just the delta.
Vec2 RectTransform::size() const {
    RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2{};
    return Mul(ps, anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::Reference() const {
    RectTransform* p = parentRect();
    return p ? ReferenceIn(p->size(), p->pivot_) : Vec2{};
}

// The anchor point measured from the parent's pivot: parent width 200, both pivots 0.5 and anchors
// 0 to 0.5 give 200 * 0.25 - 100 = -50.
Vec2 RectTransform::ReferenceIn(Vec2 ps, Vec2 pp) const {
    Vec2 frac = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return Mul(ps, frac) - Mul(ps, pp);
}

Vec2 RectTransform::PendingAnchored() const {
    Vec2 lp = transform().localPosition.xy();
    // A localPosition set before the rect was first laid out counts as the anchored position.
    if (!applied_) return lp;
    // Exact comparison works because written_ holds the very values stored in the Transform.
    if (lp == written_) return anchored_;
    // Moved through the Transform: against the reference it was placed by, or the new parent's.
    return refParent_ == transform().parent() ? lp - ref_ : lp - Reference();
}

Vec2 RectTransform::anchoredPosition() const { return PendingAnchored(); }

// Position, reference, parent and written value must change together, or the next PendingAnchored
// would mistake this write for an outside move. The z of localPosition is left alone.
void RectTransform::WriteAt(Vec2 anchored, Vec2 ref) {
    Transform& t = transform();
    anchored_ = anchored;
    ref_ = ref;
    refParent_ = t.parent();
    applied_ = true;
    Vec2 lp = ref_ + anchored_;
    t.localPosition.x = lp.x;
    t.localPosition.y = lp.y;
    written_ = lp;
}

void RectTransform::Apply() { Write(PendingAnchored()); }

Vec2 RectTransform::ApplyUnder(const RectTransform* parent, Vec2 parentSize) {
    Vec2 pp = parent ? parent->pivot_ : Vec2{};
    if (!parent) parentSize = {};
    WriteAt(PendingAnchored(), parent ? ReferenceIn(parentSize, pp) : Vec2{});
    // The returned size lets the caller lay out the children without climbing the parent chain
    // again.
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) { Write(v); }

// The parent goes first because children are placed by its rect. A child without a rect ends the
// walk, so rects beneath it are not reached.
void RectTransform::Relayout() {
    Apply();
    for (Transform* ch : transform().children())
        if (auto* rt = UiNode::Of(ch->object()).rect) rt->Relayout();
}

void RectTransform::ApplyChain() {
    std::vector<RectTransform*> chain;
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* rt = UiNode::Of(t->object()).rect) chain.push_back(rt);
    // Collected from the bottom up and applied in reverse, so each rect finds its ancestors
    // already placed.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max, bool keepRect) {
    if (!keepRect) {
        // Read under the old anchors, because an outside move may have to be measured against the
        // reference they define.
        Vec2 a = PendingAnchored();
        anchorMin_ = min;
        anchorMax_ = max;
        Write(a);
        Relayout();
        return;
    }
    // Keep the rect: express its edges as offsets from the new anchor points.
    Apply();
    RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2{};
    Vec2 pmin = p ? -Mul(ps, p->pivot_) : Vec2{};
    Vec2 s = size();
    Vec2 lowerLeft = written_ - Mul(s, pivot_);
    // A centred child 100 wide in a parent of 200, stretched to anchors 0 to 1, gets offsets 50
    // and -50, so a size delta of -100 and an anchored position of 0; its width is still 100.
    Vec2 offsetMin = lowerLeft - (pmin + Mul(ps, min));
    Vec2 offsetMax = lowerLeft + s - (pmin + Mul(ps, max));
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = offsetMax - offsetMin;
    Write(offsetMin + Mul(sizeDelta_, pivot_));
    Relayout();
}

void RectTransform::SetPivot(Vec2 p, bool keepRect) {
    if (!keepRect) {
        Vec2 a = PendingAnchored();
        pivot_ = p;
        Write(a);
        Relayout();
        return;
    }
    Apply();
    Vec2 s = size();
    // The lower-left corner is taken with the old pivot and held fixed: for width 100 centred on
    // its anchor, moving the pivot from 0.5 to 0 changes the anchored x from 0 to -50.
    Vec2 lowerLeft = written_ - Mul(s, pivot_);
    pivot_ = p;
    Vec2 ref = Reference();
    Write(lowerLeft + Mul(s, pivot_) - ref);
    Relayout();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Vec2 a = PendingAnchored();
    sizeDelta_ = v;
    Write(a);
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2{};
    Vec2 d = sizeDelta_;
    // Solves the size formula for the delta: a width of 150 in a parent of 200 with anchors 0 to 1
    // needs -50.
    if (axis == Axis::Horizontal) d.x = s - ps.x * (anchorMax_.x - anchorMin_.x);
    else d.y = s - ps.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

// Lays out the ancestors first, which is why this is not const, unlike the Current variants.
std::array<Vec3, 4> RectTransform::WorldCorners() {
    ApplyChain();
    return CurrentWorldCorners();
}

std::array<Vec3, 4> RectTransform::CurrentWorldCorners() const {
    Rect r = rect();
    const Transform& t = transform();
    Affine m = t.WorldMatrix();
    return {m.Apply({r.x, r.y, 0}), m.Apply({r.x, r.y + r.height, 0}), m.Apply({r.x + r.width, r.y + r.height, 0}),
            m.Apply({r.x + r.width, r.y, 0})};
}

Rect RectTransform::worldRect() {
    ApplyChain();
    return CurrentWorldRect();
}

Rect RectTransform::CurrentWorldRect() const {
    return BoundsOf(CurrentWorldCorners());
}

bool RectTransform::ContainsWorldPoint(Vec2 p) const {
    Vec3 local = transform().InverseTransformPoint({p, 0});
    return rect().Contains(local.xy());
}

}  // namespace mw
