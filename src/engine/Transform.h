// Position, z rotation and scale of an object, local to its parent, with the world values derived.
//
// Contract: a transform is part of its object and lives exactly as long; the parent and children
// pointers are kept up to date by the hierarchy. World values are worked out on demand from the
// local ones, so they are current at once after any change; nothing is cached across a change.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace mw {

class Object;

// A 2D affine map (rotation and scale in the plane) with z carried separately.
struct Affine {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0, tz = 0, sz = 1;
    Vec3 Apply(Vec3 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty, sz * p.z + tz}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
};

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition;
    float localRotation = 0;  // degrees counter-clockwise about z
    Vec3 localScale{1, 1, 1};

    Object& object() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(std::string_view childName) const;

    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    // position(), rotation() and lossyScale() together, in one walk up the parents.
    struct Pose {
        Vec3 position;
        float rotation;
        Vec3 scale;
    };
    Pose WorldPose() const;
    // Every parent up to the root sits at its own parent's origin, unturned and unscaled: the
    // world values are the local ones.
    bool UnderNeutralParents() const;
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 TransformPoint(Vec3 local) const { return WorldMatrix().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldMatrix().Inverse().Apply(world); }

private:
    friend class Object;
    friend class Scene;
    void Detach();

    Object* owner_;
    Transform* parent_ = nullptr;
    mutable float cachedRotation_ = 0, cachedCos_ = 1, cachedSin_ = 0;
    bool childrenStale_ = false;  // a child was destroyed and is still listed (see Scene)
    std::vector<Transform*> children_;
};

}  // namespace mw
