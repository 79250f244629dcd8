#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {

namespace {
constexpr float kToMeters = 1.f / Physics2D::kUnitsPerMeter;
constexpr float kToUnits = Physics2D::kUnitsPerMeter;
constexpr float kDegreesPerRadian = 57.29578f;
// A step that would carry a body farther than Box2D allows is split into this many at most.
constexpr int kMaxSubSteps = 16;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() { masks_.fill(0xFFFFFFFFu); }

b2World& PhysicsWorld::world() {
    if (!world_) {
        world_ = std::make_unique<b2World>(b2Vec2(0.f, 0.f));
        world_->SetContactListener(this);
        world_->SetContactFilter(this);
        // Sleeping bodies stop reporting new overlaps; sensors get nothing from continuous physics.
        world_->SetAllowSleeping(false);
        world_->SetContinuousPhysics(false);
        // Nothing applies forces, so there is nothing to clear after each step.
        world_->SetAutoClearForces(false);
        // Sensor contacts join no islands, so Box2D would solve (and time, with a clock read per
        // phase) every body as an island of its own. Every body is tied to this one by a joint
        // that carries no force: all of them form one island and move exactly as before.
        b2BodyDef def;
        def.type = b2_kinematicBody;
        hub_ = world_->CreateBody(&def);
    }
    return *world_;
}

int PhysicsWorld::bodyCount() const { return world_ ? world_->GetBodyCount() - 1 : 0; }  // not the hub

void PhysicsWorld::Reset() {
    for (Collider2D* c : colliders_) {
        c->body_ = nullptr;
        c->slot_ = -1;
        c->rb_ = nullptr;
    }
    for (Rigidbody2D* rb : rigidbodies_) {
        rb->slot_ = -1;
        rb->linked_ = 0;
    }
    colliders_.clear();
    rigidbodies_.clear();
    swept_.clear();
    world_.reset();
    hub_ = nullptr;
    pairs_.Clear();
    masks_.fill(0xFFFFFFFFu);
}

Collider2D* PhysicsWorld::ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

int PhysicsWorld::ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

bool PhysicsWorld::LayerInMask(const Collider2D& c, uint32_t mask) const {
    return (mask >> ClampLayer(c.object().layer)) & 1u;
}

// --- collision matrix ---

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Write("Physics2D: layer out of range in IgnoreLayerCollision(" + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    uint32_t before = masks_[a];
    if (ignore) {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    } else {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    }
    if (masks_[a] != before) RefilterAll();
}

bool PhysicsWorld::Ignored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !((masks_[a] >> b) & 1u);
}

void PhysicsWorld::RefilterAll() {
    // Box2D re-asks ShouldCollide for flagged contacts and new proxy pairs on the next step.
    for (Collider2D* c : colliders_) c->body_->GetFixtureList()->Refilter();
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || &a->object() == &b->object()) return false;
    return (masks_[a->syncedLayer_] >> b->syncedLayer_) & 1u;
}

// --- contacts ---

void PhysicsWorld::BeginContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a && b) pairs_.Begin(*a, *b);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a && b) pairs_.End(*a, *b, world_ && world_->IsLocked());
}

// --- bodies ---

void PhysicsWorld::AddToList(Collider2D& c) {
    c.slot_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
}

void PhysicsWorld::RemoveFromList(Collider2D& c) {
    if (c.slot_ < 0) return;
    Collider2D* last = colliders_.back();
    colliders_[static_cast<size_t>(c.slot_)] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.slot_ = -1;
}

void PhysicsWorld::EnableCollider(Collider2D& c) {
    b2World& w = world();
    if (w.IsLocked()) {
        Log::Write("Physics2D: collider '" + c.object().name + "' enabled inside the physics step; ignored");
        return;
    }
    if (!c.body_) {
        b2BodyDef def;
        // Box2D pairs two bodies only when one is dynamic: every body is.
        def.type = b2_dynamicBody;
        def.allowSleep = false;
        def.fixedRotation = true;
        def.gravityScale = 0.f;
        c.body_ = w.CreateBody(&def);
        c.body_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&c);
        b2CircleShape circle;
        b2PolygonShape box;
        b2Shape& shape = c.kind() == Collider2D::ShapeKind::Circle ? static_cast<b2Shape&>(circle) : box;
        c.syncedScale_ = {1, 1};
        c.WriteShape(shape, c.syncedScale_);
        c.syncedOffset_ = c.offset;
        c.syncedSize_ = c.sizeParams();
        c.syncedLayer_ = ClampLayer(c.object().layer);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.isSensor = true;
        fd.density = 0.f;  // keeps the body's centre on its origin, so positions stay exact
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.body_->CreateFixture(&fd);
        // Box2D destroys the joint with the body.
        b2FrictionJointDef jd;
        jd.bodyA = hub_;
        jd.bodyB = c.body_;
        jd.maxForce = 0.f;
        jd.maxTorque = 0.f;
        w.CreateJoint(&jd);
        c.syncedPos_ = {std::nanf(""), 0};  // forces the first sync
        AddToList(c);
        SyncCollider(c);
    } else {
        SyncCollider(c);
        c.body_->SetEnabled(true);
    }
    Link(c);
}

void PhysicsWorld::DisableCollider(Collider2D& c) {
    Unlink(c);
    // Box2D reports the end of every touching contact right here.
    if (c.body_ && c.body_->IsEnabled()) c.body_->SetEnabled(false);
}

void PhysicsWorld::DestroyCollider(Collider2D& c) {
    Unlink(c);
    if (c.body_) {
        if (world_) world_->DestroyBody(c.body_);
        c.body_ = nullptr;
        RemoveFromList(c);
    }
    pairs_.Forget(c);
}

void PhysicsWorld::Link(Collider2D& c) {
    if (c.rb_ || !c.body_) return;
    Rigidbody2D* rb = c.object().Get<Rigidbody2D>();
    if (!rb || rb->slot_ < 0) return;
    c.rb_ = rb;
    ++rb->linked_;
    c.body_->SetFixedRotation(false);
}

void PhysicsWorld::Unlink(Collider2D& c) {
    if (!c.rb_) return;
    --c.rb_->linked_;
    c.rb_ = nullptr;
    if (!c.body_) return;
    c.body_->SetFixedRotation(true);
    c.body_->SetLinearVelocity(b2Vec2(0.f, 0.f));
    c.body_->SetAngularVelocity(0.f);
}

void PhysicsWorld::EnableRigidbody(Rigidbody2D& rb) {
    if (rb.slot_ >= 0) return;
    rb.slot_ = static_cast<int>(rigidbodies_.size());
    rigidbodies_.push_back(&rb);
    for (auto& comp : rb.object().components())
        if (auto* c = dynamic_cast<Collider2D*>(comp.get()); c && c->body_ && c->body_->IsEnabled()) Link(*c);
}

void PhysicsWorld::DisableRigidbody(Rigidbody2D& rb) {
    if (rb.slot_ < 0) return;
    Rigidbody2D* last = rigidbodies_.back();
    rigidbodies_[static_cast<size_t>(rb.slot_)] = last;
    last->slot_ = rb.slot_;
    rigidbodies_.pop_back();
    rb.slot_ = -1;
    if (rb.linked_ > 0)
        for (Collider2D* c : colliders_)
            if (c->rb_ == &rb) Unlink(*c);
}

// --- stepping ---

bool PhysicsWorld::SyncCollider(Collider2D& c) {
    Transform& t = c.transform();
    Vec3 p = t.position();
    float rot = t.rotation();
    Vec3 s = t.lossyScale();
    if (!Finite(p) || !Finite(s) || !Finite(rot)) {
        if (!c.warnedBadPose_)
            Log::Write("Physics2D: '" + c.object().name + "' has a non-finite position, rotation or scale; its trigger stays where it was");
        c.warnedBadPose_ = true;
        return false;
    }
    b2Fixture* f = c.body_->GetFixtureList();
    int layer = ClampLayer(c.object().layer);
    if (layer != c.syncedLayer_) {
        c.syncedLayer_ = layer;
        f->Refilter();
    }
    Vec2 pos{p.x, p.y}, scale{s.x, s.y}, size = c.sizeParams();
    bool reshaped = !(scale == c.syncedScale_) || !(c.offset == c.syncedOffset_) || !(size == c.syncedSize_);
    if (reshaped) {
        // The shape is rewritten in place: the fixture and its contacts stay, so a trigger that is
        // stretched every frame keeps its overlaps (stay, not exit and enter again).
        c.WriteShape(*f->GetShape(), scale);
        c.syncedScale_ = scale;
        c.syncedOffset_ = c.offset;
        c.syncedSize_ = size;
    }
    if (reshaped || !(pos == c.syncedPos_) || rot != c.syncedRot_) {
        // Also recomputes the broad-phase box from the (new) shape.
        c.body_->SetTransform(b2Vec2(pos.x * kToMeters, pos.y * kToMeters), rot * radian);
        c.syncedPos_ = pos;
        c.syncedRot_ = rot;
    }
    return true;
}

void PhysicsWorld::PushVelocity(Collider2D& c) {
    Rigidbody2D& rb = *c.rb_;
    if (!Finite(rb.velocity.x) || !Finite(rb.velocity.y) || !Finite(rb.angularVelocity)) {
        Log::Write("Physics2D: '" + c.object().name + "' has a non-finite velocity; it is stopped");
        rb.velocity = {};
        rb.angularVelocity = 0;
    }
    c.body_->SetLinearVelocity(b2Vec2(rb.velocity.x * kToMeters, rb.velocity.y * kToMeters));
    c.body_->SetAngularVelocity(rb.angularVelocity * radian);
}

void PhysicsWorld::WriteBack(Collider2D& c) {
    Transform& t = c.transform();
    const b2Vec2& p = c.body_->GetPosition();
    Vec2 world{p.x * kToUnits, p.y * kToUnits};
    if (Transform* parent = t.parent()) {
        // Transform's own arithmetic, with the parent's matrix built once for the read, the write
        // and the read back instead of three times.
        Affine m = parent->WorldMatrix();
        float z = m.Apply(t.localPosition).z;
        t.localPosition = m.Inverse().Apply({world.x, world.y, z});
        Vec3 back = m.Apply(t.localPosition);
        c.syncedPos_ = {back.x, back.y};
    } else {
        t.localPosition = {world.x, world.y, t.localPosition.z};
        c.syncedPos_ = world;
    }
    // A body that does not turn keeps the game's own angle rather than a radian round trip.
    if (c.rb_->angularVelocity != 0) t.SetRotation(c.body_->GetAngle() * kDegreesPerRadian);
    c.syncedRot_ = t.rotation();
}

void PhysicsWorld::SyncTransforms() {
    if (world_ && world_->IsLocked()) return;
    for (Collider2D* c : colliders_)
        if (c->body_->IsEnabled()) SyncCollider(*c);
}

void PhysicsWorld::Step(float dt) {
    if (world_ && world_->IsLocked()) return;
    // 0. passes of the previous step that are not overlaps now end
    pairs_.CloseSweptPasses();
    // 1. bodies follow what game code did to the transforms; rigid bodies get their velocity
    swept_.clear();
    float travel = 0, turn = 0;
    for (Collider2D* c : colliders_) {
        if (!c->body_->IsEnabled() || !SyncCollider(*c) || !c->rb_) continue;
        PushVelocity(*c);
        travel = std::max(travel, c->rb_->velocity.Length() * kToMeters * dt);
        turn = std::max(turn, std::fabs(c->rb_->angularVelocity * radian) * dt);
        if (c->rb_->sweep) {
            const b2Transform& xf = c->body_->GetTransform();
            c->sweepFrom_ = {xf.p.x, xf.p.y};
            c->sweepFromAngle_ = c->body_->GetAngle();
            swept_.push_back(c);
        }
    }
    // Rigid bodies without a live trigger move their object directly.
    for (Rigidbody2D* rb : rigidbodies_) {
        if (rb->linked_ > 0) continue;
        Transform& t = rb->transform();
        Vec3 p = t.position();
        if (Finite(rb->velocity.x) && Finite(rb->velocity.y))
            t.SetPosition({p.x + rb->velocity.x * dt, p.y + rb->velocity.y * dt, p.z});
        if (rb->angularVelocity != 0 && Finite(rb->angularVelocity))
            t.SetRotation(t.rotation() + rb->angularVelocity * dt);
    }

    if (world_) {
        // 2. move: Box2D caps travel per step (2 m, a quarter turn), so faster steps are split
        int n = static_cast<int>(std::ceil(std::max(travel / (0.9f * b2_maxTranslation),
                                                    turn / (0.9f * b2_maxRotation))));
        n = std::clamp(n, 1, kMaxSubSteps);
        for (int i = 0; i < n; ++i) world_->Step(n == 1 ? dt : dt / static_cast<float>(n), 1, 1);

        // 3. objects follow their bodies; triggers on children of moved objects follow them
        for (Collider2D* c : colliders_)
            if (c->rb_ && c->body_->IsEnabled()) WriteBack(*c);
        for (Collider2D* c : colliders_)
            if (!c->rb_ && c->body_->IsEnabled() && c->transform().parent()) SyncCollider(*c);

        // 4. Box2D tests overlaps before it moves the bodies: a step of zero length tests them
        //    where the bodies are now, so the events below describe the state after the step.
        world_->Step(0.f, 1, 1);
        for (Collider2D* c : swept_)
            if (c->body_ && c->body_->IsEnabled()) Sweep(*c);
    }
    // 5. overlap callbacks
    pairs_.Deliver();
}

namespace {
class CollectFixtures final : public b2QueryCallback {
public:
    explicit CollectFixtures(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};
}  // namespace

void PhysicsWorld::Sweep(Collider2D& c) {
    b2Fixture* self = c.body_->GetFixtureList();
    const b2Shape* shape = self->GetShape();
    b2Transform from(b2Vec2(c.sweepFrom_.x, c.sweepFrom_.y), b2Rot(c.sweepFromAngle_));
    const b2Transform& to = c.body_->GetTransform();

    // The region the shape covered: the hull of the shape at both ends (a capsule for a circle).
    b2Vec2 pts[2 * b2_maxPolygonVertices];
    int count = 0;
    float radius = shape->m_radius;
    float extent;
    if (shape->GetType() == b2Shape::e_circle) {
        const b2Vec2& centre = static_cast<const b2CircleShape*>(shape)->m_p;
        pts[count++] = b2Mul(from, centre);
        pts[count++] = b2Mul(to, centre);
        extent = radius;
    } else {
        const auto* poly = static_cast<const b2PolygonShape*>(shape);
        b2Vec2 lo = poly->m_vertices[0], hi = lo;
        for (int i = 0; i < poly->m_count; ++i) {
            lo = b2Min(lo, poly->m_vertices[i]);
            hi = b2Max(hi, poly->m_vertices[i]);
            pts[count++] = b2Mul(from, poly->m_vertices[i]);
            pts[count++] = b2Mul(to, poly->m_vertices[i]);
        }
        extent = 0.5f * std::min(hi.x - lo.x, hi.y - lo.y) + radius;
    }
    // A body that moved less than its own width cannot have jumped over anything.
    if ((to.p - from.p).Length() <= 2.f * extent) return;

    b2AABB box;
    box.lowerBound = box.upperBound = pts[0];
    for (int i = 1; i < count; ++i) {
        box.lowerBound = b2Min(box.lowerBound, pts[i]);
        box.upperBound = b2Max(box.upperBound, pts[i]);
    }
    box.lowerBound -= b2Vec2(radius, radius);
    box.upperBound += b2Vec2(radius, radius);
    std::vector<b2Fixture*> found;
    CollectFixtures collect(found);
    world_->QueryAABB(&collect, box);

    b2DistanceInput in;
    in.proxyA.Set(pts, count, radius);
    in.transformA.SetIdentity();
    in.useRadii = true;
    for (b2Fixture* f : found) {
        Collider2D* other = ColliderOf(f);
        if (!other || other == &c || !ShouldCollide(self, f) || pairs_.Engaged(c, *other)) continue;
        // The other body is taken where it is now.
        in.proxyB.Set(f->GetShape(), 0);
        in.transformB = f->GetBody()->GetTransform();
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance < 10.f * b2_epsilon) pairs_.SweptPass(c, *other);
    }
}

}  // namespace mw
