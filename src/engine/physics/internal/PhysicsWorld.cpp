#include "engine/physics/internal/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {

namespace {
// A step that would carry some point of a shape farther than this (units) is split into sub-steps
// with the overlaps tested after each, so a fast body still meets what it crosses.
constexpr float kMaxTravel = 115.2f;
constexpr int kMaxSubSteps = 16;
// Boxes are grown by this much (units), so shapes that only just touch still get the exact test.
constexpr float kMargin = 1e-3f;
// Shapes closer than this (units) overlap: the shape tests' own tolerance.
constexpr float kTouch = 10.f * FLT_EPSILON;

bool Finite(float v) { return std::isfinite(v); }
bool Finite(Vec3 v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

bool IsCircle(const b2Shape& s) { return s.GetType() == b2Shape::e_circle; }

// A pose at `p`, unturned (b2Rot from an angle would use the C library's sine and cosine).
b2Transform Unturned(Vec2 p) {
    b2Transform xf;
    xf.p.Set(p.x, p.y);
    xf.q.SetIdentity();
    return xf;
}

// How far the shape reaches from the object's origin: a turn moves its points at most this much
// per radian.
float Reach(const b2Shape& s) {
    if (IsCircle(s)) return static_cast<const b2CircleShape&>(s).m_p.Length();
    const auto& poly = static_cast<const b2PolygonShape&>(s);
    float reach = 0;
    for (int i = 0; i < poly.m_count; ++i) reach = std::max(reach, poly.m_vertices[i].Length());
    return reach;
}

bool Overlap(const Vec2& lo, const Vec2& hi, float loX, float hiX, float loY, float hiY) {
    return !(hiX < lo.x || loX > hi.x || hiY < lo.y || loY > hi.y);
}

// Float left edges as unsigned keys in the same order (-0 and +0 alike).
uint32_t OrderKey(float x) {
    if (x == 0.f) x = 0.f;
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

// Sorts entries by left edge, equal edges in the order they came: a radix sort in three passes
// for the large batches a burst brings, where a comparison sort was the biggest single cost.
template <class Entry>
void SortByLeftEdge(std::vector<Entry>& v, std::vector<Entry>& scratch) {
    auto byLeft = [](const Entry& a, const Entry& b) { return a.loX < b.loX; };
    if (v.size() < 256) {
        std::stable_sort(v.begin(), v.end(), byLeft);
        return;
    }
    scratch.resize(v.size());
    constexpr int kShift[3] = {0, 11, 22};
    for (int pass = 0; pass < 3; ++pass) {
        std::array<uint32_t, 2048> count{};
        for (const Entry& e : v) ++count[(OrderKey(e.loX) >> kShift[pass]) & 2047u];
        uint32_t at = 0;
        for (uint32_t& c : count) {
            uint32_t n = c;
            c = at;
            at += n;
        }
        for (const Entry& e : v) scratch[count[(OrderKey(e.loX) >> kShift[pass]) & 2047u]++] = e;
        v.swap(scratch);
    }
}

// Calls `f` for each entry of a list sorted by left edge whose box meets [lo, hi]; `widest` is the
// widest box in the list, which bounds how far left a box that reaches lo.x can start.
template <class List, class F>
void ForEachMeeting(const List& list, float widest, Vec2 lo, Vec2 hi, F&& f) {
    auto it = std::lower_bound(list.begin(), list.end(), lo.x - widest,
                               [](const auto& e, float x) { return e.loX < x; });
    for (; it != list.end() && it->loX <= hi.x; ++it)
        if (Overlap(lo, hi, it->loX, it->hiX, it->loY, it->hiY)) f(*it);
}

// The full pass's three ways of finding the box pairs of two lists sorted by left edge; `test`
// gets each pair whose boxes meet, once.

// A list against itself: each box meets the later ones that start before its right edge.
template <class List, class F>
void PairsWithin(const List& list, F&& test) {
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t k = i + 1; k < list.size() && list[k].loX <= list[i].hiX; ++k)
            if (list[k].loY <= list[i].hiY && list[i].loY <= list[k].hiY) test(list[i].c, list[k].c);
}

// A few against many (the beam against the meteorites): each of the few looks up the stretch of
// the long list its box spans. `widest` is the widest box in `many`.
template <class List, class F>
void PairsFewAgainstMany(const List& few, const List& many, float widest, F&& test) {
    for (const auto& f : few)
        ForEachMeeting(many, widest, {f.loX, f.loY}, {f.hiX, f.hiY}, [&](const auto& e) { test(f.c, e.c); });
}

// Lists of like length, walked together: each box meets those of the other list that start
// between its own left and right edges.
template <class List, class F>
void PairsBySweep(const List& a, const List& b, F&& test) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].loX <= b[j].loX) {
            const auto& x = a[i++];
            for (size_t k = j; k < b.size() && b[k].loX <= x.hiX; ++k)
                if (b[k].loY <= x.hiY && x.loY <= b[k].hiY) test(x.c, b[k].c);
        } else {
            const auto& y = b[j++];
            for (size_t k = i; k < a.size() && a[k].loX <= y.hiX; ++k)
                if (a[k].loY <= y.hiY && y.loY <= a[k].hiY) test(a[k].c, y.c);
        }
    }
}

// A list this many times longer than the other is looked up box by box rather than walked.
constexpr size_t kFewAgainstMany = 16;
}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() { masks_.fill(0xFFFFFFFFu); }

void PhysicsWorld::Reset() {
    for (Collider2D* c : colliders_) {
        c->shape_.reset();
        c->bodyOn_ = false;
        c->slot_ = c->liveSlot_ = -1;
        c->listLayer_ = c->listPos_ = c->dirtySlot_ = c->newcomerSlot_ = -1;
        c->dirty_ = c->listed_ = c->placed_ = false;
        c->touches_ = 0;
        c->rb_ = nullptr;
    }
    for (Rigidbody2D* rb : rigidbodies_) {
        rb->slot_ = -1;
        rb->linked_ = 0;
    }
    colliders_.clear();
    live_.clear();
    seen_.clear();
    rigidbodies_.clear();
    dirty_.clear();
    newcomers_.clear();
    swept_.clear();
    for (auto& list : lists_) list.clear();
    widest_.fill(0.f);
    touching_.clear();
    scratch_.clear();
    pairs_.Clear();
    masks_.fill(0xFFFFFFFFu);
}

b2Transform PhysicsWorld::PoseOf(const Collider2D& c) {
    b2Transform xf;
    xf.p.Set(c.pos_.x, c.pos_.y);
    xf.q.s = c.sin_;
    xf.q.c = c.cos_;
    return xf;
}

const b2Shape& PhysicsWorld::ShapeOf(const Collider2D& c) { return *c.shape_; }

Vec2 PhysicsWorld::CentreOf(const Collider2D& c) {
    const b2Shape& s = *c.shape_;
    b2Vec2 local = IsCircle(s) ? static_cast<const b2CircleShape&>(s).m_p
                               : static_cast<const b2PolygonShape&>(s).m_centroid;
    b2Vec2 w = b2Mul(PoseOf(c), local);
    return {w.x, w.y};
}

int PhysicsWorld::ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

// --- collision matrix ---

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warn("Physics2D: layer out of range in IgnoreLayerCollision(" + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    // The next step's pass applies the new matrix to every pair, those touching now included.
    if (ignore) {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    } else {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    }
}

bool PhysicsWorld::Ignored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !((masks_[a] >> b) & 1u);
}

bool PhysicsWorld::Pairs(const Collider2D& a, const Collider2D& b) const {
    return &a.object() != &b.object() && ((masks_[a.syncedLayer_] >> b.syncedLayer_) & 1u);
}

bool PhysicsWorld::ShapesOverlap(const Collider2D& a, const Collider2D& b) {
    const b2Shape& sa = *a.shape_;
    const b2Shape& sb = *b.shape_;
    if (IsCircle(sb)) return MeetsCircle(a, CentreOf(b), sb.m_radius);
    return b2TestOverlap(&sa, 0, &sb, 0, PoseOf(a), PoseOf(b));
}

bool PhysicsWorld::MeetsCircle(const Collider2D& c, Vec2 centre, float radius) {
    const b2Shape& s = *c.shape_;
    if (IsCircle(s)) {
        // Two circles: by their centres' distance.
        Vec2 d = CentreOf(c) - centre;
        float r = s.m_radius + radius + kTouch;
        return d.x * d.x + d.y * d.y < r * r;
    }
    b2CircleShape probe;
    probe.m_radius = radius;
    return b2TestOverlap(&probe, 0, &s, 0, Unturned(centre), PoseOf(c));
}

uint64_t PhysicsWorld::Key(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.id_, y = b.id_;
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

// --- colliders ---

void PhysicsWorld::MarkDirty(Collider2D& c) {
    if (c.dirty_) return;
    c.dirty_ = true;
    c.dirtySlot_ = static_cast<int>(dirty_.size());
    dirty_.push_back(&c);
}

void PhysicsWorld::ClearDirty() {
    for (Collider2D* c : dirty_)
        if (c) {
            c->dirty_ = false;
            c->dirtySlot_ = -1;
        }
    dirty_.clear();
}

void PhysicsWorld::AddNewcomer(Collider2D& c) {
    // Its first entry decides where it lands among the newcomers, as a second one would be passed over.
    if (c.newcomerSlot_ >= 0) return;
    c.newcomerSlot_ = static_cast<int>(newcomers_.size());
    newcomers_.push_back(&c);
}

void PhysicsWorld::EnableCollider(Collider2D& c) {
    if (!c.shape_) {
        if (c.kind() == Collider2D::ShapeKind::Circle) c.shape_ = std::make_unique<b2CircleShape>();
        else c.shape_ = std::make_unique<b2PolygonShape>();
        c.syncedScale_ = {1, 1};
        c.WriteShape(*c.shape_, c.syncedScale_);
        c.reach_ = Reach(*c.shape_);
        c.syncedOffset_ = c.offset;
        c.syncedSize_ = c.sizeParams();
        c.syncedLayer_ = ClampLayer(c.object().layer);
        c.syncedPos_ = {std::nanf(""), 0};  // forces the first sync
        c.slot_ = static_cast<int>(colliders_.size());
        colliders_.push_back(&c);
        PlaceShape(c);
    }
    if (!c.bodyOn_) {
        c.bodyOn_ = true;
        c.liveSlot_ = static_cast<int>(live_.size());
        live_.push_back(&c);
        seen_.emplace_back();
        AddNewcomer(c);
    }
    SyncCollider(c);
    MarkDirty(c);
    Link(c);
}

void PhysicsWorld::TakeOffLive(Collider2D& c) {
    if (!c.bodyOn_) return;
    c.bodyOn_ = false;
    Collider2D* last = live_.back();
    live_[static_cast<size_t>(c.liveSlot_)] = last;
    seen_[static_cast<size_t>(c.liveSlot_)] = seen_.back();
    last->liveSlot_ = c.liveSlot_;
    live_.pop_back();
    seen_.pop_back();
    c.liveSlot_ = -1;
}

void PhysicsWorld::Remember(const Collider2D& c) {
    if (c.liveSlot_ < 0) return;
    const Transform& t = c.transform();
    seen_[static_cast<size_t>(c.liveSlot_)] = {&t, t.parent(), t.localPosition, t.localRotation, t.localScale,
                                               c.object().layer, t.UnderNeutralParents()};
}

void PhysicsWorld::DisableCollider(Collider2D& c) {
    Unlink(c);
    if (!c.bodyOn_) return;
    TakeOffLive(c);
    // Whatever it touched ends now; the exits go out with the next step's callbacks.
    DropTouches(c, true);
}

void PhysicsWorld::DestroyCollider(Collider2D& c) {
    Unlink(c);
    TakeOffLive(c);
    DropTouches(c, false);
    if (c.slot_ >= 0) {
        Collider2D* last = colliders_.back();
        colliders_[static_cast<size_t>(c.slot_)] = last;
        last->slot_ = c.slot_;
        colliders_.pop_back();
        c.slot_ = -1;
    }
    // Every list it is on gives up its entry in place, so tearing down n colliders stays linear.
    if (c.dirty_) dirty_[static_cast<size_t>(c.dirtySlot_)] = nullptr;
    c.dirty_ = false;
    c.dirtySlot_ = -1;
    if (c.newcomerSlot_ >= 0) newcomers_[static_cast<size_t>(c.newcomerSlot_)] = nullptr;
    c.newcomerSlot_ = -1;
    std::erase(swept_, &c);  // empty outside a step
    if (c.listed_) {
        // Usually where the last refresh put it; after a layer change still in the old list.
        bool found = false;
        if (c.listLayer_ >= 0) {
            auto& home = lists_[static_cast<size_t>(c.listLayer_)];
            auto pos = static_cast<size_t>(c.listPos_);
            if (pos < home.size() && home[pos].c == &c) {
                home[pos].c = nullptr;
                found = true;
            }
        }
        if (!found)
            for (auto& list : lists_)
                for (Entry& e : list)
                    if (e.c == &c) e.c = nullptr;
        c.listed_ = false;
    }
    c.shape_.reset();
    pairs_.Forget(c);
}

void PhysicsWorld::DropTouches(Collider2D& c, bool report) {
    if (c.touches_ == 0) return;
    auto out = touching_.begin();
    for (auto it = touching_.begin(); it != touching_.end(); ++it) {
        if (it->a != &c && it->b != &c) {
            *out++ = *it;
            continue;
        }
        Collider2D& other = it->a == &c ? *it->b : *it->a;
        --other.touches_;
        if (report) pairs_.End(*it->a, *it->b, false);
    }
    touching_.erase(out, touching_.end());
    c.touches_ = 0;
}

void PhysicsWorld::Link(Collider2D& c) {
    if (c.rb_ || !c.bodyOn_) return;
    Rigidbody2D* rb = nullptr;
    for (auto& comp : c.object().components())
        if (comp->physicsRole_ == Component::PhysicsRole::Rigidbody) {
            rb = static_cast<Rigidbody2D*>(comp.get());
            break;
        }
    if (!rb || rb->slot_ < 0) return;
    c.rb_ = rb;
    ++rb->linked_;
}

void PhysicsWorld::Unlink(Collider2D& c) {
    if (!c.rb_) return;
    --c.rb_->linked_;
    c.rb_ = nullptr;
    c.vel_ = {};
    c.angVel_ = 0;
}

void PhysicsWorld::EnableRigidbody(Rigidbody2D& rb) {
    if (rb.slot_ >= 0) return;
    rb.slot_ = static_cast<int>(rigidbodies_.size());
    rigidbodies_.push_back(&rb);
    for (auto& comp : rb.object().components())
        if (comp->physicsRole_ == Component::PhysicsRole::Collider)
            if (auto* c = static_cast<Collider2D*>(comp.get()); c->bodyOn_) Link(*c);
}

void PhysicsWorld::DisableRigidbody(Rigidbody2D& rb) {
    if (rb.slot_ < 0) return;
    Rigidbody2D* last = rigidbodies_.back();
    rigidbodies_[static_cast<size_t>(rb.slot_)] = last;
    last->slot_ = rb.slot_;
    rigidbodies_.pop_back();
    rb.slot_ = -1;
    if (rb.linked_ > 0)
        for (Collider2D* c : live_)
            if (c->rb_ == &rb) Unlink(*c);
}

// --- poses ---

void PhysicsWorld::SetAngle(Collider2D& c, float degrees) {
    c.angle_ = degrees;
    float r = degrees * radian;
    SinCos(r, c.sin_, c.cos_);
}

void PhysicsWorld::PlaceShape(Collider2D& c) {
    const b2Shape& s = *c.shape_;
    if (!c.placed_) {
        // An empty box: no pass or query ever finds it.
        constexpr float inf = std::numeric_limits<float>::infinity();
        c.lo_ = {inf, inf};
        c.hi_ = {-inf, -inf};
    } else if (IsCircle(s)) {
        Vec2 centre = CentreOf(c);
        float r = s.m_radius + kMargin;
        c.lo_ = {centre.x - r, centre.y - r};
        c.hi_ = {centre.x + r, centre.y + r};
    } else {
        b2AABB box;
        s.ComputeAABB(&box, PoseOf(c), 0);
        c.lo_ = {box.lowerBound.x - kMargin, box.lowerBound.y - kMargin};
        c.hi_ = {box.upperBound.x + kMargin, box.upperBound.y + kMargin};
    }
}

bool PhysicsWorld::SyncCollider(Collider2D& c, ParentMemo* memo) {
    // Same object pose, layer and shape fields as at the last sync: nothing to do.
    if (memo && Unmoved(c, *memo) && c.offset == c.syncedOffset_ && c.sizeParams() == c.syncedSize_) return true;
    auto [p, rot, s] = c.transform().WorldPose();
    if (!Finite(p) || !Finite(s) || !Finite(rot)) {
        if (!c.warnedBadPose_)
            Log::Warn("Physics2D: '" + c.object().name + "' has a non-finite position, rotation or scale; its trigger stays where it was");
        c.warnedBadPose_ = true;
        return false;
    }
    int layer = ClampLayer(c.object().layer);
    if (layer != c.syncedLayer_) {
        c.syncedLayer_ = layer;
        AddNewcomer(c);
        MarkDirty(c);
    }
    Vec2 pos{p.x, p.y}, scale{s.x, s.y}, size = c.sizeParams();
    bool reshaped = !(scale == c.syncedScale_) || !(c.offset == c.syncedOffset_) || !(size == c.syncedSize_);
    if (reshaped) {
        // The shape is rewritten in place: a trigger stretched every frame keeps its overlaps
        // (stay, not exit and enter again).
        c.WriteShape(*c.shape_, scale);
        c.reach_ = Reach(*c.shape_);
        c.syncedScale_ = scale;
        c.syncedOffset_ = c.offset;
        c.syncedSize_ = size;
    }
    if (reshaped || !(pos == c.syncedPos_) || rot != c.syncedRot_) {
        c.placed_ = true;
        c.pos_ = pos;
        if (rot != c.angle_) SetAngle(c, rot);
        c.syncedPos_ = pos;
        c.syncedRot_ = rot;
        PlaceShape(c);
        MarkDirty(c);
    }
    Remember(c);
    return true;
}

void PhysicsWorld::WriteBack(Collider2D& c) {
    Transform& t = c.transform();
    Affine m;
    if (Transform* parent = t.parent()) m = parent->WorldMatrix();
    bool neutral = m.m00 == 1 && m.m01 == 0 && m.m10 == 0 && m.m11 == 1 && m.tx == 0 && m.ty == 0 && m.tz == 0 && m.sz == 1;
    if (!neutral) {
        // Transform's own arithmetic, with the parent's matrix built once for the read, the write
        // and the read back instead of three times.
        float z = m.Apply(t.localPosition).z;
        t.localPosition = m.Inverse().Apply({c.pos_.x, c.pos_.y, z});
        Vec3 back = m.Apply(t.localPosition);
        c.syncedPos_ = {back.x, back.y};
    } else {
        t.localPosition = {c.pos_.x, c.pos_.y, t.localPosition.z};
        c.syncedPos_ = c.pos_;
    }
    // A body that does not turn keeps the game's own angle.
    if (c.angVel_ != 0) t.SetRotation(c.angle_);
    c.syncedRot_ = t.rotation();
    Remember(c);
}

void PhysicsWorld::SyncTransforms() {
    ParentMemo memo;
    for (size_t i = 0; i < live_.size(); ++i) SyncCollider(*live_[i], &memo);
}

bool PhysicsWorld::Unmoved(const Collider2D& c, ParentMemo& memo) const {
    const Seen& s = seen_[static_cast<size_t>(c.liveSlot_)];
    if (!s.plain) return false;
    const Transform& t = *s.t;
    if (t.parent() != s.parent || !(t.localPosition == s.local) || t.localRotation != s.rot ||
        !(t.localScale == s.scale) || t.object().layer != s.layer)
        return false;
    // Pooled colliders share their parents: each chain is looked at once per sync.
    if (!memo.known || s.parent != memo.parent) {
        memo.known = true;
        memo.parent = s.parent;
        memo.neutral = !s.parent || t.UnderNeutralParents();
    }
    return memo.neutral;
}

void PhysicsWorld::SyncMovedTransforms() {
    ParentMemo memo;
    for (size_t i = 0; i < live_.size(); ++i)
        if (!Unmoved(*live_[i], memo)) SyncCollider(*live_[i]);
}

// --- overlap passes ---

void PhysicsWorld::RefreshLists() {
    for (size_t layer = 0; layer < lists_.size(); ++layer) {
        std::vector<Entry>& list = lists_[layer];
        widest_[layer] = 0;
        if (list.empty()) continue;
        size_t kept = 0;
        for (const Entry& e : list) {
            Collider2D* c = e.c;
            if (!c) continue;
            if (!c->bodyOn_ || c->syncedLayer_ != static_cast<int>(layer)) {
                c->listed_ = false;
                continue;
            }
            c->listPos_ = static_cast<int>(kept);
            list[kept++] = {c->lo_.x, c->hi_.x, c->lo_.y, c->hi_.y, c};
            widest_[layer] = std::max(widest_[layer], c->hi_.x - c->lo_.x);
        }
        list.resize(kept);
        // Boxes move little between passes: the old order is nearly right.
        for (size_t i = 1; i < list.size(); ++i) {
            if (!(list[i].loX < list[i - 1].loX)) continue;
            Entry e = list[i];
            size_t j = i;
            for (; j > 0 && list[j - 1].loX > e.loX; --j) {
                list[j] = list[j - 1];
                list[j].c->listPos_ = static_cast<int>(j);
            }
            list[j] = e;
            e.c->listPos_ = static_cast<int>(j);
        }
    }
    // Newcomers (and colliders that changed layer) by layer, in the order they came; each layer's
    // are sorted once and merged in, instead of one insertion each.
    uint32_t touched = 0;
    for (Collider2D* c : newcomers_) {
        if (!c) continue;
        c->newcomerSlot_ = -1;
        if (!c->bodyOn_ || c->listed_) continue;
        c->listed_ = true;
        auto layer = static_cast<size_t>(c->syncedLayer_);
        touched |= 1u << layer;
        incoming_[layer].push_back({c->lo_.x, c->hi_.x, c->lo_.y, c->hi_.y, c});
    }
    newcomers_.clear();
    auto byLeft = [](const Entry& a, const Entry& b) { return a.loX < b.loX; };
    for (size_t layer = 0; layer < lists_.size(); ++layer) {
        if (!((touched >> layer) & 1u)) continue;
        std::vector<Entry>& list = lists_[layer];
        std::vector<Entry>& fresh = incoming_[layer];
        for (const Entry& e : fresh) widest_[layer] = std::max(widest_[layer], e.hiX - e.loX);
        // Equal left edges keep the listed entries first and the newcomers in the order they came,
        // as inserting each after its equals did.
        SortByLeftEdge(fresh, sortScratch_);
        auto firstMoved = std::upper_bound(list.begin(), list.end(), fresh.front(), byLeft) - list.begin();
        auto mid = static_cast<std::ptrdiff_t>(list.size());
        list.insert(list.end(), fresh.begin(), fresh.end());
        std::inplace_merge(list.begin() + firstMoved, list.begin() + mid, list.end(), byLeft);
        for (auto i = static_cast<size_t>(firstMoved); i < list.size(); ++i) {
            list[i].c->listLayer_ = static_cast<int>(layer);
            list[i].c->listPos_ = static_cast<int>(i);
        }
        fresh.clear();
    }
}

void PhysicsWorld::FullPass() {
    RefreshLists();
    scratch_.clear();
    auto test = [this](Collider2D* a, Collider2D* b) {
        if (&a->object() == &b->object() || !ShapesOverlap(*a, *b)) return;
        if (a->id_ > b->id_) std::swap(a, b);
        scratch_.push_back({Key(*a, *b), a, b});
    };
    for (size_t la = 0; la < lists_.size(); ++la) {
        const std::vector<Entry>& A = lists_[la];
        if (A.empty()) continue;
        for (size_t lb = la; lb < lists_.size(); ++lb) {
            const std::vector<Entry>& B = lists_[lb];
            if (B.empty() || !((masks_[la] >> lb) & 1u)) continue;
            if (la == lb) {
                PairsWithin(A, test);
            } else if (A.size() * kFewAgainstMany < B.size() || B.size() * kFewAgainstMany < A.size()) {
                bool aFew = A.size() < B.size();
                PairsFewAgainstMany(aFew ? A : B, aFew ? B : A, widest_[aFew ? lb : la], test);
            } else {
                PairsBySweep(A, B, test);
            }
        }
    }
    std::sort(scratch_.begin(), scratch_.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    ApplyTouches(scratch_);
    ClearDirty();
}

void PhysicsWorld::ApplyTouches(std::vector<Touch>& now) {
    size_t i = 0, j = 0;
    while (i < touching_.size() || j < now.size()) {
        if (j == now.size() || (i < touching_.size() && touching_[i].key < now[j].key)) {
            const Touch& t = touching_[i++];
            --t.a->touches_;
            --t.b->touches_;
            pairs_.End(*t.a, *t.b, true);
        } else if (i == touching_.size() || now[j].key < touching_[i].key) {
            const Touch& t = now[j++];
            ++t.a->touches_;
            ++t.b->touches_;
            pairs_.Begin(*t.a, *t.b);
        } else {
            ++i;
            ++j;
        }
    }
    touching_.swap(now);
}

// Calls meet(a, b) once for every a of `as` and b of `bs` (two lists sorted by left edge) whose
// boxes overlap; `same` when both are one list, so each pair is met once and nothing meets itself.
template <class Meet>
void PhysicsWorld::SweepMoved(const std::vector<Collider2D*>& as, const std::vector<Collider2D*>& bs, bool same,
                              Meet&& meet) {
    size_t ia = 0, ib = 0;
    while (ia < as.size() && ib < bs.size()) {
        // The one with the smaller left edge is checked against everything of the other list that
        // starts before its right edge; then it is done.
        const bool aFirst = same ? true : !(bs[ib]->lo_.x < as[ia]->lo_.x);
        const Collider2D* c = aFirst ? as[ia] : bs[ib];
        const auto& others = aFirst ? bs : as;
        for (size_t e = same ? ia + 1 : (aFirst ? ib : ia); e < others.size() && others[e]->lo_.x <= c->hi_.x; ++e) {
            Collider2D* o = others[e];
            if (Overlap(c->lo_, c->hi_, o->lo_.x, o->hi_.x, o->lo_.y, o->hi_.y))
                meet(const_cast<Collider2D*>(c), o);
        }
        if (same) {
            ++ia;
            ib = ia;
        } else if (aFirst) {
            ++ia;
        } else {
            ++ib;
        }
    }
}

void PhysicsWorld::DirtyPass() {
    if (dirty_.empty()) return;
    // Everything not moved by game code is where the last pass saw it: only the pairs of the moved
    // colliders can have changed.
    std::vector<Touch>& now = scratch_;
    now.clear();
    for (const Touch& t : touching_)
        if (!(t.a->dirty_ || t.b->dirty_) || (Pairs(*t.a, *t.b) && ShapesOverlap(*t.a, *t.b))) now.push_back(t);
    size_t keptCount = now.size();
    auto test = [&](Collider2D* a, Collider2D* b) {
        if (!Pairs(*a, *b) || !ShapesOverlap(*a, *b)) return;
        if (a->id_ > b->id_) std::swap(a, b);
        uint64_t key = Key(*a, *b);
        auto end = now.begin() + static_cast<std::ptrdiff_t>(keptCount);
        auto it = std::lower_bound(now.begin(), end, key, [](const Touch& t, uint64_t k) { return t.key < k; });
        if (it == end || it->key != key) now.push_back({key, a, b});
    };
    uint32_t listedLayers = 0;
    for (size_t layer = 0; layer < lists_.size(); ++layer)
        if (!lists_[layer].empty()) listedLayers |= 1u << layer;
    for (size_t d = 0; d < dirty_.size(); ++d) {
        Collider2D* c = dirty_[d];
        if (!c || !c->bodyOn_) continue;
        for (uint32_t todo = masks_[c->syncedLayer_] & listedLayers; todo; todo &= todo - 1) {
            const auto layer = static_cast<size_t>(std::countr_zero(todo));
            ForEachMeeting(lists_[layer], widest_[layer], c->lo_, c->hi_, [&](const Entry& e) {
                Collider2D* o = e.c;
                if (o && !o->dirty_ && o->bodyOn_ && o->syncedLayer_ == static_cast<int>(layer)) test(c, o);
            });
        }
    }
    // Two moved colliders meet once. They are sorted by left edge, one list per layer, and only
    // layers that pair are swept against each other: a burst of n moved colliders costs n log n
    // plus the neighbours it really has, not n squared (meteorites, which ignore each other, cost
    // nothing here).
    auto& byLayer = movedScratch_;
    for (auto& list : byLayer) list.clear();
    for (Collider2D* c : dirty_)
        if (c && c->bodyOn_) byLayer[static_cast<size_t>(c->syncedLayer_)].push_back(c);
    auto leftFirst = [](const Collider2D* a, const Collider2D* b) {
        return a->lo_.x < b->lo_.x || (a->lo_.x == b->lo_.x && a->id_ < b->id_);
    };
    // A few moved colliders against many (the beam against a burst of meteorites) are simply
    // tested against each: only lists swept against a list of like size need sorting.
    auto fewAgainstMany = [&](size_t la, size_t lb) {
        size_t a = byLayer[la].size(), b = byLayer[lb].size();
        return la != lb && (a * kFewAgainstMany < b || b * kFewAgainstMany < a);
    };
    uint32_t sorted = 0;
    for (size_t la = 0; la < byLayer.size(); ++la) {
        if (byLayer[la].empty()) continue;
        for (size_t lb = la; lb < byLayer.size(); ++lb) {
            if (byLayer[lb].empty() || !((masks_[la] >> lb) & 1u)) continue;
            if (fewAgainstMany(la, lb)) {
                const bool aFew = byLayer[la].size() < byLayer[lb].size();
                for (Collider2D* c : byLayer[aFew ? la : lb])
                    for (Collider2D* o : byLayer[aFew ? lb : la])
                        if (Overlap(c->lo_, c->hi_, o->lo_.x, o->hi_.x, o->lo_.y, o->hi_.y)) test(c, o);
                continue;
            }
            for (size_t l : {la, lb})
                if (!((sorted >> l) & 1u)) {
                    std::sort(byLayer[l].begin(), byLayer[l].end(), leftFirst);
                    sorted |= 1u << l;
                }
            SweepMoved(byLayer[la], byLayer[lb], la == lb, test);
        }
    }
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    ApplyTouches(now);
}

void PhysicsWorld::Candidates(Vec2 lo, Vec2 hi, uint32_t mask, std::vector<Collider2D*>& out) const {
    lo = {lo.x - kMargin, lo.y - kMargin};
    hi = {hi.x + kMargin, hi.y + kMargin};
    for (size_t layer = 0; layer < lists_.size(); ++layer) {
        if (!((mask >> layer) & 1u)) continue;
        ForEachMeeting(lists_[layer], widest_[layer], lo, hi, [&](const Entry& e) {
            Collider2D* c = e.c;
            if (c && !c->dirty_ && c->bodyOn_ && c->syncedLayer_ == static_cast<int>(layer)) out.push_back(c);
        });
    }
    // Moved since the lists were made, or not listed yet.
    for (Collider2D* c : dirty_)
        if (c && c->bodyOn_ && ((mask >> c->syncedLayer_) & 1u) && Overlap(lo, hi, c->lo_.x, c->hi_.x, c->lo_.y, c->hi_.y))
            out.push_back(c);
}

// --- stepping ---

void PhysicsWorld::Step(float dt) {
    // 0. passes of the previous step that are not overlaps now end
    pairs_.CloseSweptPasses();
    // 1. colliders follow what game code did to the transforms; rigid bodies give their velocity
    swept_.clear();
    float travel = 0;
    ParentMemo memo;
    for (size_t i = 0; i < live_.size(); ++i) {
        Collider2D* c = live_[i];
        if (!SyncCollider(*c, &memo) || !c->rb_) continue;
        Rigidbody2D& rb = *c->rb_;
        if (!Finite(rb.velocity.x) || !Finite(rb.velocity.y) || !Finite(rb.angularVelocity)) {
            Log::Warn("Physics2D: '" + c->object().name + "' has a non-finite velocity; it is stopped");
            rb.velocity = {};
            rb.angularVelocity = 0;
        }
        c->vel_ = rb.velocity;
        c->angVel_ = rb.angularVelocity;
        float moved = rb.velocity.Length() * dt;
        if (c->reach_ > 0) moved += std::fabs(rb.angularVelocity * radian) * dt * c->reach_;
        travel = std::max(travel, moved);
        if (rb.sweep) {
            c->sweepFrom_ = c->pos_;
            c->sweepFromAngle_ = c->angle_;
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

    // 2. overlaps where the step begins: what game code moved, placed or enabled
    DirtyPass();

    // 3. move, in sub-steps when fast, the overlaps tested after each
    int n = std::clamp(static_cast<int>(std::ceil(travel / kMaxTravel)), 1, kMaxSubSteps);
    float h = n == 1 ? dt : dt / static_cast<float>(n);
    for (int step = 0; step < n; ++step) {
        for (Collider2D* c : live_) {
            if (!c->rb_ || !c->placed_) continue;
            c->pos_ = {c->pos_.x + h * c->vel_.x, c->pos_.y + h * c->vel_.y};
            if (c->angVel_ != 0) SetAngle(*c, c->angle_ + h * c->angVel_);
            PlaceShape(*c);
        }
        if (step + 1 < n) FullPass();
    }

    // 4. objects follow their bodies; triggers on children of moved objects follow them
    for (Collider2D* c : live_)
        if (c->rb_ && c->placed_) WriteBack(*c);
    for (size_t i = 0; i < live_.size(); ++i)
        if (Collider2D* c = live_[i]; !c->rb_ && c->transform().parent()) SyncCollider(*c);

    // 5. overlaps where everything is now; swept bodies look for what they jumped over
    FullPass();
    for (size_t i = 0; i < swept_.size(); ++i)
        if (swept_[i]->bodyOn_) Sweep(*swept_[i]);
    swept_.clear();

    // 6. overlap callbacks
    pairs_.Deliver();
}

void PhysicsWorld::Sweep(Collider2D& c) {
    const b2Shape& shape = *c.shape_;
    b2Transform from;
    from.p.Set(c.sweepFrom_.x, c.sweepFrom_.y);
    // Box2D would turn an angle into a rotation with the C library's sine and cosine.
    SinCos(c.sweepFromAngle_ * radian, from.q.s, from.q.c);
    b2Transform to = PoseOf(c);

    // The region the shape covered: the hull of the shape at both ends (a capsule for a circle).
    b2Vec2 pts[2 * b2_maxPolygonVertices];
    int count = 0;
    float radius = shape.m_radius;
    float extent;
    if (IsCircle(shape)) {
        const b2Vec2& centre = static_cast<const b2CircleShape&>(shape).m_p;
        pts[count++] = b2Mul(from, centre);
        pts[count++] = b2Mul(to, centre);
        extent = radius;
    } else {
        const auto& poly = static_cast<const b2PolygonShape&>(shape);
        b2Vec2 lo = poly.m_vertices[0], hi = lo;
        for (int i = 0; i < poly.m_count; ++i) {
            lo = b2Min(lo, poly.m_vertices[i]);
            hi = b2Max(hi, poly.m_vertices[i]);
            pts[count++] = b2Mul(from, poly.m_vertices[i]);
            pts[count++] = b2Mul(to, poly.m_vertices[i]);
        }
        extent = 0.5f * std::min(hi.x - lo.x, hi.y - lo.y) + radius;
    }
    // A body that moved less than its own width cannot have jumped over anything.
    if ((to.p - from.p).Length() <= 2.f * extent) return;

    b2Vec2 lo = pts[0], hi = pts[0];
    for (int i = 1; i < count; ++i) {
        lo = b2Min(lo, pts[i]);
        hi = b2Max(hi, pts[i]);
    }
    std::vector<Collider2D*> found;
    Candidates({lo.x - radius, lo.y - radius}, {hi.x + radius, hi.y + radius}, masks_[c.syncedLayer_], found);
    // Creation order, so passes are reported the same way on every run.
    std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) { return a->id_ < b->id_; });

    b2DistanceInput in;
    in.proxyA.Set(pts, count, radius);
    in.transformA.SetIdentity();
    in.useRadii = true;
    for (Collider2D* other : found) {
        if (other == &c || !Pairs(c, *other) || pairs_.Engaged(c, *other)) continue;
        // The other body is taken where it is now.
        in.proxyB.Set(other->shape_.get(), 0);
        in.transformB = PoseOf(*other);
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance < kTouch) pairs_.SweptPass(c, *other);
    }
}

}  // namespace mw
