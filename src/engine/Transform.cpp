/*
 * Turns a tree of local positions, rotations and scales into world values and back, and edits the
 * tree itself. World values are worked out by walking up the parents; only the sine and cosine of
 * the local rotation are kept between calls. Position goes through the matrices, while rotation is
 * a plain sum and scale a plain product along the chain. Each link is held on both sides, so
 * parent pointer and child list change together.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"

namespace mw {

// The result applies o first and this map second, so a parent's matrix goes on the left and also
// turns and scales the child's offset.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.m00 = m00 * o.m00 + m01 * o.m10;
    r.m01 = m00 * o.m01 + m01 * o.m11;
    r.m10 = m10 * o.m00 + m11 * o.m10;
    r.m11 = m10 * o.m01 + m11 * o.m11;
    r.tx = m00 * o.tx + m01 * o.ty + tx;
    r.ty = m10 * o.tx + m11 * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

// A determinant near zero, as a scale of 0 gives, is replaced by a tiny one so that the division
// stays defined; a z scale near zero inverts to 0 instead. The new offset is the old one sent
// through the inverted matrix and negated.
Affine Affine::Inverse() const {
    Affine r;
    float det = m00 * m11 - m01 * m10;
    if (std::fabs(det) < 1e-20f) det = det < 0 ? -1e-20f : 1e-20f;
    float inv = 1.f / det;
    r.m00 = m11 * inv;
    r.m01 = -m01 * inv;
    r.m10 = -m10 * inv;
    r.m11 = m00 * inv;
    r.tx = -(r.m00 * tx + r.m01 * ty);
    r.ty = -(r.m10 * tx + r.m11 * ty);
    float isz = std::fabs(sz) < 1e-20f ? 0.f : 1.f / sz;
    r.sz = isz;
    r.tz = -tz * isz;
    return r;
}

// Looks at direct children only; when names repeat, the first in sibling order wins.
Transform* Transform::Find(std::string_view childName) const {
    for (auto* c : children_)
        if (c->object().name == childName) return c;
    return nullptr;
}

void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world values must be read before the parent changes, since they are derived from the
    // chain above.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    Detach();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A world scale of 2 under a parent scale of 4 becomes 0.5 locally; an axis the parent
        // flattens to 0 gets 0 rather than a division by zero.
        localScale = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        SetRotation(wr);
        SetPosition(wp);
    }
    owner_->AfterReparent();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return owner_->MoveRoot(true);
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return owner_->MoveRoot(false);
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.insert(sib.begin(), this);
}

Affine Transform::LocalMatrix() const {
    // Most objects keep their rotation from frame to frame: reuse its sine and cosine.
    if (localRotation != cachedRotation_) {
        float r = localRotation * radian;
        SinCos(r, cachedSin_, cachedCos_);
        cachedRotation_ = localRotation;
    }
    float c = cachedCos_, s = cachedSin_;
    Affine a;
    // Scale acts before rotation: at 90 degrees with scale (2, 1), the point (1, 0) goes to about
    // (0, 2) before the offset is added.
    a.m00 = c * localScale.x;
    a.m01 = -s * localScale.y;
    a.m10 = s * localScale.x;
    a.m11 = c * localScale.y;
    a.tx = localPosition.x;
    a.ty = localPosition.y;
    a.tz = localPosition.z;
    a.sz = localScale.z;
    return a;
}

namespace {
// A parent at its parent's origin, unturned and unscaled, changes nothing below it: containers
// such as pools are skipped instead of multiplied in.
const Transform* NearestShaping(const Transform* t) {
    while (t && t->localPosition.x == 0 && t->localPosition.y == 0 && t->localPosition.z == 0 &&
           t->localRotation == 0 && t->localScale.x == 1 && t->localScale.y == 1 && t->localScale.z == 1)
        t = t->parent();
    // Null means that the whole chain is neutral, so local values already are world values.
    return t;
}
}  // namespace

Affine Transform::WorldMatrix() const {
    const Transform* p = NearestShaping(parent_);
    return p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Transform::position() const {
    const Transform* p = NearestShaping(parent_);
    return p ? p->WorldMatrix().Apply(localPosition) : localPosition;
}

bool Transform::UnderNeutralParents() const { return NearestShaping(parent_) == nullptr; }

Transform::Pose Transform::WorldPose() const {
    const Transform* p = NearestShaping(parent_);
    if (!p) return {localPosition, localRotation, localScale};
    return {p->WorldMatrix().Apply(localPosition), rotation(), lossyScale()};
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = NearestShaping(parent_);
    localPosition = p ? p->WorldMatrix().Inverse().Apply(world) : world;
}

// The sum is not wrapped: 350 under a parent at 20 gives 370 degrees.
float Transform::rotation() const {
    float r = localRotation;
    for (Transform* p = parent_; p; p = p->parent_) r += p->localRotation;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
        s.z *= p->localScale.z;
    }
    return s;
}

}  // namespace mw
