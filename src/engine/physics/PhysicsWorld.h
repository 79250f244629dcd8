// The Box2D world behind Physics2D: one body per live collider, kept in step with the transforms.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <box2d/b2_world_callbacks.h>

#include "engine/Math.h"
#include "engine/physics/TriggerPairs.h"

class b2World;
class b2Fixture;
class b2Body;

namespace mw {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
public:
    // Never destroyed, so components freed at exit still find it.
    static PhysicsWorld& Get();

    void Reset();
    b2World& world();
    bool hasWorld() const { return world_ != nullptr; }
    int bodyCount() const;

    // Component hooks.
    void EnableCollider(Collider2D& c);
    void DisableCollider(Collider2D& c);
    void DestroyCollider(Collider2D& c);
    void EnableRigidbody(Rigidbody2D& rb);
    void DisableRigidbody(Rigidbody2D& rb);

    void SyncTransforms();
    void Step(float dt);

    void SetIgnore(int a, int b, bool ignore);
    bool Ignored(int a, int b) const;
    bool LayerInMask(const Collider2D& c, uint32_t mask) const;

    static Collider2D* ColliderOf(b2Fixture* f);

private:
    PhysicsWorld();

    // b2ContactListener / b2ContactFilter: record only, never touch bodies here.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    void Link(Collider2D& c);
    void Unlink(Collider2D& c);
    void AddToList(Collider2D& c);
    void RemoveFromList(Collider2D& c);
    // Brings one body to its collider's pose, shape and layer; false if the pose is unusable.
    bool SyncCollider(Collider2D& c);
    void PushVelocity(Collider2D& c);
    void WriteBack(Collider2D& c);
    void Sweep(Collider2D& c);
    void RefilterAll();
    static int ClampLayer(int layer);

    std::unique_ptr<b2World> world_;
    b2Body* hub_ = nullptr;  // no shape; every body's joint ends here, so they form one island
    std::vector<Collider2D*> colliders_;  // every collider that has a body, enabled or not
    std::vector<Rigidbody2D*> rigidbodies_;  // live rigid bodies
    std::vector<Collider2D*> swept_;
    std::array<uint32_t, 32> masks_;  // layers each layer pairs with
    TriggerPairs pairs_;

    friend class Physics2D;
};

}  // namespace mw
