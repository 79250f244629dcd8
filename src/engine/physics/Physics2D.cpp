/*
 * Answers ray, point and circle queries against the colliders of the shared PhysicsWorld, and
 * forwards stepping, syncing and layer settings to it. A query first brings colliders up to date
 * with their transforms, then gathers candidates by bounding box, then tests the exact shapes.
 * Syncing has to come first because both later stages read the poses stored at the last sync.
 * Queries filter by their own layer mask; the layer collision matrix does not affect them.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <box2d/b2_collision.h>
#include <box2d/b2_shape.h>

#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/internal/PhysicsWorld.h"

namespace mw {

namespace {
// "Unlimited" rays stop here (world units), far beyond anything placed in a scene.
constexpr float kMaxRayLength = 1e7f;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Nearest shape centre first, then creation order: the same answer on every run. Only the first
// `keep` places are put in order; the rest are dropped.
void SortByDistance(std::vector<Collider2D*>& found, Vec2 from, size_t keep = SIZE_MAX) {
    // Distances stay squared, since only their order matters, and run to the shape's centre, so a
    // large shape around `from` can rank behind a small one beside it.
    std::vector<std::pair<float, Collider2D*>> keyed;
    keyed.reserve(found.size());
    for (Collider2D* c : found) {
        Vec2 d = PhysicsWorld::CentreOf(*c) - from;
        keyed.emplace_back(d.x * d.x + d.y * d.y, c);
    }
    auto nearer = [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return a.second->id() < b.second->id();
    };
    if (keep < keyed.size()) {
        // Moves the `keep` nearest entries to the front without ordering the rest: with 500 found
        // and keep 1, the sort below sees one entry.
        std::nth_element(keyed.begin(), keyed.begin() + static_cast<std::ptrdiff_t>(keep), keyed.end(), nearer);
        keyed.resize(keep);
    }
    std::sort(keyed.begin(), keyed.end(), nearer);
    found.resize(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].second;
}

std::vector<Collider2D*> Containing(PhysicsWorld& pw, Vec2 point, uint32_t mask) {
    if (!Finite(point)) return {};
    std::vector<Collider2D*> found;
    pw.Candidates(point, point, mask, found);
    std::vector<Collider2D*> inside;
    b2Vec2 p(point.x, point.y);
    for (Collider2D* c : found)
        if (PhysicsWorld::ShapeOf(*c).TestPoint(PhysicsWorld::PoseOf(*c), p)) inside.push_back(c);
    SortByDistance(inside, point);
    return inside;
}

void AutoSync() {
    // With the switch off, queries see the poses of the last sync until SyncTransforms or Step
    // runs.
    if (Physics2D::autoSyncTransforms) PhysicsWorld::Get().SyncMovedTransforms();
}
}  // namespace

void Physics2D::Step(float dt) { PhysicsWorld::Get().Step(dt); }

// Also clears the IgnoreLayerCollision settings, so all layers pair again.
void Physics2D::Reset() { PhysicsWorld::Get().Reset(); }

void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

int Physics2D::bodyCount() { return PhysicsWorld::Get().bodyCount(); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetIgnore(a, b, ignore); }

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().Ignored(a, b); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    PhysicsWorld& pw = PhysicsWorld::Get();
    if (!Finite(origin)) return {};
    AutoSync();
    // A non-finite direction becomes zero, which leaves only the containment test to find
    // anything.
    Vec2 dir = Finite(direction) ? direction.Normalized() : Vec2{};
    // A shape that contains the start of the ray is hit at once (the shapes' own ray test never
    // reports it).
    auto inside = Containing(pw, origin, layerMask);
    if (!inside.empty()) return {inside.front(), origin, 0.f, -dir};

    // The argument order matters: std::min returns its first argument when the comparison is
    // false, so a NaN distance stays NaN. The cap also keeps an infinite distance from making
    // `end` non-finite.
    float length = std::min(distance, kMaxRayLength);  // NaN fails the test below
    if (dir == Vec2{} || !(length > 1e-4f)) return {};
    Vec2 end = origin + dir * length;
    std::vector<Collider2D*> found;
    pw.Candidates({std::min(origin.x, end.x), std::min(origin.y, end.y)},
                  {std::max(origin.x, end.x), std::max(origin.y, end.y)}, layerMask, found);
    b2RayCastInput in;
    in.p1.Set(origin.x, origin.y);
    in.p2.Set(end.x, end.y);
    in.maxFraction = 1.f;
    Collider2D* hit = nullptr;
    b2RayCastOutput best{};
    for (Collider2D* c : found) {
        b2RayCastOutput out;
        if (!PhysicsWorld::ShapeOf(*c).RayCast(&out, in, PhysicsWorld::PoseOf(*c), 0)) continue;
        // The closest; at the same distance the older trigger, so every run answers the same.
        if (!hit || out.fraction < best.fraction || (out.fraction == best.fraction && c->id() < hit->id())) {
            hit = c;
            best = out;
        }
    }
    if (!hit) return {};
    // The fraction runs from 0 at the origin to 1 at `end`. From (0, 0) along (3, 4) with distance
    // 10, dir is (0.6, 0.8) and end (6, 8); a fraction of 0.25 gives the point (1.5, 2) at
    // distance 2.5.
    Vec2 at{in.p1.x + best.fraction * (in.p2.x - in.p1.x), in.p1.y + best.fraction * (in.p2.y - in.p1.y)};
    return {hit, at, best.fraction * length, {best.normal.x, best.normal.y}};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    AutoSync();
    auto inside = Containing(PhysicsWorld::Get(), point, layerMask);
    return inside.empty() ? nullptr : inside.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask,
                                                     size_t maxResults) {
    PhysicsWorld& pw = PhysicsWorld::Get();
    if (!Finite(point) || maxResults == 0) return {};
    AutoSync();
    // A negative, NaN or infinite radius counts as 0, which keeps the look-up box finite and not
    // inverted.
    float r = std::isfinite(radius) ? std::max(radius, 0.f) : 0.f;
    std::vector<Collider2D*> found;
    pw.Candidates({point.x - r, point.y - r}, {point.x + r, point.y + r}, layerMask, found);
    // The box look-up finds candidates; the exact shape test decides.
    std::vector<Collider2D*> hits;
    for (Collider2D* c : found)
        if (PhysicsWorld::MeetsCircle(*c, point, r)) hits.push_back(c);
    SortByDistance(hits, point, maxResults);
    return hits;
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask, 1);
    return all.empty() ? nullptr : all.front();
}

}  // namespace mw
