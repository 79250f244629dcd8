// Base of the 2D trigger shapes: a shape on its object's pose that reports overlaps with others.
//
// Contract: a collider is part of its object; disabling it (or its object) sends exit to what it
// overlapped, enabling sends enter on the next step. Its shape follows the object's transform and
// scale at every step; size changes are seen at the next sync.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"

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
    // Writes this shape, in world units in the object's frame, for the object's world scale.
    virtual void WriteShape(b2Shape& shape, Vec2 worldScale) const = 0;

private:
    friend class PhysicsWorld;
    friend class TriggerPairs;

    uint32_t id_;
    // The shape as the physics world holds it; made on first enable, kept while disabled.
    std::unique_ptr<b2Shape> shape_;
    bool bodyOn_ = false;         // taking part in overlaps and queries
    int slot_ = -1;               // index in the world's list of colliders with a shape
    int liveSlot_ = -1;           // index in the world's list of enabled ones
    bool dirty_ = false;          // moved, reshaped, relayered or enabled since the last overlap pass
    bool listed_ = false;         // has an entry in the sorted list of its layer
    // Where that entry was at the last refresh of the lists, so a destroy finds it without a search.
    int listLayer_ = -1;
    int listPos_ = -1;
    int dirtySlot_ = -1;          // index in the world's list of dirty colliders while dirty_
    int newcomerSlot_ = -1;       // index in the world's list of newcomers, while in it
    int touches_ = 0;             // overlapping pairs it is in
    Rigidbody2D* rb_ = nullptr;   // the live rigid body on this object that moves it
    bool warnedBadPose_ = false;
    bool placed_ = false;         // has had a usable pose; until then it meets nothing
    // Pose in the world (units; angle in degrees with its sine and cosine) and the box around the shape.
    Vec2 pos_;
    float angle_ = 0, sin_ = 0, cos_ = 1;
    Vec2 lo_, hi_;
    float reach_ = 0;    // farthest point of the shape from the object's origin
    Vec2 vel_;           // units per second, from the rigid body
    float angVel_ = 0;   // degrees per second
    // What the world was last given, to notice changes made by game code.
    Vec2 syncedPos_;
    float syncedRot_ = 0;
    Vec2 syncedScale_{1, 1};
    Vec2 syncedOffset_;
    Vec2 syncedSize_;
    int syncedLayer_ = 0;
    // Pose before the step, for swept bodies.
    Vec2 sweepFrom_;
    float sweepFromAngle_ = 0;
};

}  // namespace mw
