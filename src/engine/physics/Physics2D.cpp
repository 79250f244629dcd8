#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace mw {

namespace {
constexpr float kToMeters = 1.f / Physics2D::kUnitsPerMeter;
// "Unlimited" rays stop here (world units), far beyond anything placed in a scene.
constexpr float kMaxRayLength = 1e7f;

b2Vec2 Meters(Vec2 v) { return {v.x * kToMeters, v.y * kToMeters}; }
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

class CandidateQuery final : public b2QueryCallback {
public:
    CandidateQuery(const PhysicsWorld& w, uint32_t mask) : world_(w), mask_(mask) {}
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        if (c && world_.LayerInMask(*c, mask_)) found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;

private:
    const PhysicsWorld& world_;
    uint32_t mask_;
};

class ClosestRay final : public b2RayCastCallback {
public:
    ClosestRay(const PhysicsWorld& w, uint32_t mask) : world_(w), mask_(mask) {}
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = PhysicsWorld::ColliderOf(f);
        if (!c || !world_.LayerInMask(*c, mask_)) return -1.f;  // look through it
        // Box2D reports in no particular order: keep the closest, clip the ray to it.
        if (!hit || fraction < best) {
            hit = c;
            best = fraction;
            at = point;
            along = normal;
        }
        return fraction;
    }
    Collider2D* hit = nullptr;
    float best = 1.f;
    b2Vec2 at, along;

private:
    const PhysicsWorld& world_;
    uint32_t mask_;
};

b2Vec2 ShapeCentre(const b2Fixture* f) {
    const b2Shape* s = f->GetShape();
    b2Vec2 local = s->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(s)->m_p
                                                     : static_cast<const b2PolygonShape*>(s)->m_centroid;
    return b2Mul(f->GetBody()->GetTransform(), local);
}

// Nearest shape centre first, then creation order: the same answer on every run.
void SortByDistance(std::vector<b2Fixture*>& fixtures, b2Vec2 from) {
    std::vector<std::pair<float, b2Fixture*>> keyed;
    keyed.reserve(fixtures.size());
    for (b2Fixture* f : fixtures) keyed.emplace_back(b2DistanceSquared(ShapeCentre(f), from), f);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return PhysicsWorld::ColliderOf(a.second)->id() < PhysicsWorld::ColliderOf(b.second)->id();
    });
    for (size_t i = 0; i < keyed.size(); ++i) fixtures[i] = keyed[i].second;
}

std::vector<b2Fixture*> Containing(PhysicsWorld& pw, Vec2 point, uint32_t mask) {
    CandidateQuery q(pw, mask);
    if (!pw.hasWorld() || !Finite(point)) return {};
    b2Vec2 p = Meters(point);
    b2AABB box;
    box.lowerBound = p - b2Vec2(b2_epsilon, b2_epsilon);
    box.upperBound = p + b2Vec2(b2_epsilon, b2_epsilon);
    pw.world().QueryAABB(&q, box);
    std::vector<b2Fixture*> inside;
    for (b2Fixture* f : q.found)
        if (f->TestPoint(p)) inside.push_back(f);
    SortByDistance(inside, p);
    return inside;
}

void AutoSync() {
    if (Physics2D::autoSyncTransforms) PhysicsWorld::Get().SyncTransforms();
}
}  // namespace

void Physics2D::Step(float dt) { PhysicsWorld::Get().Step(dt); }

void Physics2D::Reset() { PhysicsWorld::Get().Reset(); }

void Physics2D::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

int Physics2D::bodyCount() { return PhysicsWorld::Get().bodyCount(); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetIgnore(a, b, ignore); }

bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().Ignored(a, b); }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    PhysicsWorld& pw = PhysicsWorld::Get();
    if (!pw.hasWorld() || !Finite(origin)) return {};
    AutoSync();
    Vec2 dir = Finite(direction) ? direction.Normalized() : Vec2{};
    // Box2D never reports a shape that contains the start of the ray.
    auto inside = Containing(pw, origin, layerMask);
    if (!inside.empty()) return {PhysicsWorld::ColliderOf(inside.front()), origin, 0.f, -dir};

    float length = std::min(distance, kMaxRayLength);  // NaN fails the test below
    if (dir == Vec2{} || !(length * kToMeters > 1e-6f)) return {};
    ClosestRay ray(pw, layerMask);
    pw.world().RayCast(&ray, Meters(origin), Meters(origin + dir * length));
    if (!ray.hit) return {};
    return {ray.hit, {ray.at.x * kUnitsPerMeter, ray.at.y * kUnitsPerMeter}, ray.best * length,
            {ray.along.x, ray.along.y}};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    PhysicsWorld& pw = PhysicsWorld::Get();
    if (!pw.hasWorld()) return nullptr;
    AutoSync();
    auto inside = Containing(pw, point, layerMask);
    return inside.empty() ? nullptr : PhysicsWorld::ColliderOf(inside.front());
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask,
                                                     size_t maxResults) {
    PhysicsWorld& pw = PhysicsWorld::Get();
    if (!pw.hasWorld() || !Finite(point) || maxResults == 0) return {};
    AutoSync();
    float r = std::isfinite(radius) ? std::max(radius, 0.f) * kToMeters : 0.f;
    b2Vec2 p = Meters(point);
    CandidateQuery q(pw, layerMask);
    b2AABB box;
    box.lowerBound = p - b2Vec2(r + b2_epsilon, r + b2_epsilon);
    box.upperBound = p + b2Vec2(r + b2_epsilon, r + b2_epsilon);
    pw.world().QueryAABB(&q, box);
    // The box query finds candidates; the exact shape test decides.
    b2CircleShape probe;
    probe.m_radius = r;
    b2Transform at(p, b2Rot(0.f));
    std::vector<b2Fixture*> hits;
    for (b2Fixture* f : q.found)
        if (b2TestOverlap(&probe, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) hits.push_back(f);
    SortByDistance(hits, p);
    std::vector<Collider2D*> out;
    for (size_t i = 0; i < hits.size() && i < maxResults; ++i) out.push_back(PhysicsWorld::ColliderOf(hits[i]));
    return out;
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(point, radius, layerMask, 1);
    return all.empty() ? nullptr : all.front();
}

}  // namespace mw
