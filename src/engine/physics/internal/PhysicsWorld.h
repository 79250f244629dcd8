// The trigger world behind Physics2D: shapes on the colliders' poses, motion of rigid bodies, the
// overlap passes that feed TriggerPairs, and the candidates for queries. Box2D supplies the shape
// geometry (overlap, distance, ray and point tests); pairs are found here, by layer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/internal/TriggerPairs.h"

struct b2Transform;
class b2Shape;

namespace mw {

class Collider2D;
class Rigidbody2D;
class Transform;

class PhysicsWorld final {
public:
    // Never destroyed, so components freed at exit still find it.
    static PhysicsWorld& Get();

    void Reset();
    // Colliders that have a shape, enabled or not.
    int bodyCount() const { return static_cast<int>(colliders_.size()); }

    // Component hooks.
    void EnableCollider(Collider2D& c);
    void DisableCollider(Collider2D& c);
    void DestroyCollider(Collider2D& c);
    void EnableRigidbody(Rigidbody2D& rb);
    void DisableRigidbody(Rigidbody2D& rb);

    void SyncTransforms();
    // Before a query: colliders whose objects moved, turned, were rescaled or changed layer since
    // they were last synced follow them (radius, size and offset edits wait for the step).
    void SyncMovedTransforms();
    void Step(float dt);

    void SetIgnore(int a, int b, bool ignore);
    bool Ignored(int a, int b) const;

    // Appends the enabled colliders on a layer of `mask` whose box meets [lo, hi] (grown by the
    // world's small margin), each once, in no set order. Sync transforms first for this frame's
    // poses.
    void Candidates(Vec2 lo, Vec2 hi, uint32_t mask, std::vector<Collider2D*>& out) const;

    static b2Transform PoseOf(const Collider2D& c);
    static const b2Shape& ShapeOf(const Collider2D& c);
    // Centre of the shape in the world.
    static Vec2 CentreOf(const Collider2D& c);
    // Whether the collider's shape overlaps the circle, by the same test the passes use.
    static bool MeetsCircle(const Collider2D& c, Vec2 centre, float radius);

private:
    PhysicsWorld();

    // A collider's box, kept in a layer's list sorted by its left edge.
    struct Entry {
        float loX, hiX, loY, hiY;
        Collider2D* c;
    };
    // What a live collider's transform held when it was last synced, kept side by side for the
    // query-time check (one look at each transform instead of at the whole collider).
    struct Seen {
        const Transform* t;
        const Transform* parent;
        Vec3 local;
        float rot;
        Vec3 scale;
        int layer;
        bool plain;  // under neutral parents only
    };
    struct Touch {
        uint64_t key;
        Collider2D* a;  // lower id
        Collider2D* b;
    };

    void Link(Collider2D& c);
    void Unlink(Collider2D& c);
    void MarkDirty(Collider2D& c);
    void ClearDirty();
    void AddNewcomer(Collider2D& c);
    void TakeOffLive(Collider2D& c);
    void Remember(const Collider2D& c);
    // The last parent whose chain was looked at in a sync pass, and whether it was all neutral.
    struct ParentMemo {
        bool known = false;
        const Transform* parent = nullptr;
        bool neutral = false;
    };
    // Whether the collider's object has the pose and layer it had when last synced.
    bool Unmoved(const Collider2D& c, ParentMemo& memo) const;
    // Brings a collider to its object's pose, shape and layer; false if the pose is unusable.
    // With a memo (a pass over many colliders) an unmoved one is passed over at once.
    bool SyncCollider(Collider2D& c, ParentMemo* memo = nullptr);
    void PlaceShape(Collider2D& c);
    static void SetAngle(Collider2D& c, float degrees);
    void WriteBack(Collider2D& c);
    void Sweep(Collider2D& c);
    // Drops the collider's pairs; `report`: as ends (a disable), else silently (a destroy).
    void DropTouches(Collider2D& c, bool report);
    bool Pairs(const Collider2D& a, const Collider2D& b) const;
    template <class Meet>
    static void SweepMoved(const std::vector<Collider2D*>& as, const std::vector<Collider2D*>& bs, bool same,
                           Meet&& meet);
    static bool ShapesOverlap(const Collider2D& a, const Collider2D& b);
    static uint64_t Key(const Collider2D& a, const Collider2D& b);
    // Overlaps where everything is now, against the last pass: begins and ends for the difference.
    void FullPass();
    // The same for what game code moved since the last pass, everything else being where it was.
    void DirtyPass();
    void RefreshLists();
    void ApplyTouches(std::vector<Touch>& now);
    static int ClampLayer(int layer);

    std::vector<Collider2D*> colliders_;  // every collider that has a shape
    std::vector<Collider2D*> live_;       // the enabled ones
    std::vector<Seen> seen_;              // by live slot
    std::vector<Rigidbody2D*> rigidbodies_;
    std::vector<Collider2D*> dirty_;
    std::vector<Collider2D*> newcomers_;  // enabled or relayered since the lists were refreshed
    std::vector<Collider2D*> swept_;
    std::array<std::vector<Entry>, 32> lists_;
    std::array<std::vector<Entry>, 32> incoming_;  // newcomers of each layer, while the lists are refreshed
    std::vector<Entry> sortScratch_;
    std::array<float, 32> widest_{};  // widest box of each list, to bound a search by left edge
    std::vector<Touch> touching_;     // by key
    std::vector<Touch> scratch_;
    std::array<std::vector<Collider2D*>, 32> movedScratch_;  // moved colliders of each layer by left edge
    std::array<uint32_t, 32> masks_;  // layers each layer pairs with
    TriggerPairs pairs_;
};

}  // namespace mw
