// 2D physics: trigger overlaps, ray casts and circle queries in world units (shape tests from Box2D).
//
// Contract: nothing collides; triggers report enter, stay and exit once per fixed step, delivered
// after the step's pass, and an event whose object was deactivated earlier in the same delivery is
// dropped. Every reported pair is a real overlap of the two shapes. Queries answer from the world
// as it stands (synced with moved transforms first) and return pointers valid for this frame only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace mw {

class Collider2D;

class Physics2D {
public:
    // Layer masks: bit n stands for layer n (an object's `layer`, 0 to 31).
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

    // One fixed step of `dt` scaled seconds: sync moved colliders, move the bodies of rigid
    // bodies, then deliver the overlap enter / stay / exit callbacks of the step.
    static void Step(float dt);
    // Drops every body and pending event (between tests; scenes clean up by themselves).
    static void Reset();

    // Whether triggers on layers a and b pair at all (both directions). `IgnoreLayerCollision(m, m)`
    // keeps a layer from pairing with itself.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // The closest trigger along the ray within `distance` world units; a trigger that contains
    // the origin is hit at distance 0. A (near) zero direction only finds such a trigger.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = kAllLayers);
    // Triggers that contain the point / overlap the circle, nearest shape centre first.
    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask = kAllLayers,
                                                     size_t maxResults = std::numeric_limits<size_t>::max());

    // Moves bodies to transforms that game code changed since the last step. Queries do it first
    // while autoSyncTransforms is on, so they see this frame's positions.
    static void SyncTransforms();
    static inline bool autoSyncTransforms = true;

    // Colliders with a shape, enabled or not (one per collider that has been live).
    static int bodyCount();
};

}  // namespace mw
