// Base of the 2D trigger shapes: a shape on its object's pose that reports overlaps with others.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;
class b2Shape;

namespace mw {

class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    // Every shape is a trigger: overlaps are reported, nothing collides. Kept for scene data.
    bool isTrigger = true;
    // Centre of the shape in the object's local space, so it is scaled and turned with the object.
    Vec2 offset;

    // The rigid body in this object or its parents, if any (only one on this object moves it).
    Rigidbody2D* attachedRigidbody() const;
    // Creation order, never reused.
    uint32_t id() const { return id_; }
    // Whether the world point is inside the shape as the physics world holds it now.
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnable() final;
    void OnDisable() final;

protected:
    Collider2D();

    enum class ShapeKind { Circle, Box };
    virtual ShapeKind kind() const = 0;
    // The shape's own size fields (radius twice, or the box size), to notice edits.
    virtual Vec2 sizeParams() const = 0;
    // Writes this shape, in metres in the body's frame, for the object's world scale.
    virtual void WriteShape(b2Shape& shape, Vec2 worldScale) const = 0;

private:
    friend class PhysicsWorld;
    friend class TriggerPairs;

    uint32_t id_;
    b2Body* body_ = nullptr;
    int slot_ = -1;               // index in the world's collider list
    Rigidbody2D* rb_ = nullptr;   // the live rigid body on this object that moves the body
    bool warnedBadPose_ = false;
    // What the body was last given, to notice changes made by game code.
    Vec2 syncedPos_;
    float syncedRot_ = 0;
    Vec2 syncedScale_{1, 1};
    Vec2 syncedOffset_;
    Vec2 syncedSize_;
    int syncedLayer_ = 0;
    // Body pose (metres, radians) before the step, for swept bodies.
    Vec2 sweepFrom_;
    float sweepFromAngle_ = 0;
};

}  // namespace mw
