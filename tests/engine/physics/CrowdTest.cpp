// A crowded trigger scene checked against a brute-force test of every pair: moving and turning
// shapes, objects switched on and off, moved by hand and put on other layers between steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/PhysicsFixture.h"

namespace mw {
namespace {

using Pair = std::pair<uint32_t, uint32_t>;

// Either collider may report a pair, so the smaller id goes first and both reports give the same
// key.
Pair Ordered(uint32_t a, uint32_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }

// Keeps the pairs that entered and have not exited yet, as heard by either side.
class PairTracker : public Component {
public:
    explicit PairTracker(std::set<Pair>& inside) : inside_(inside) {}
    // Both sides of a pair write to the one shared set. The second insert or erase of the same key
    // changes nothing.
    void OnTriggerEnter2D(Collider2D& o) override { inside_.insert(Ordered(Self(), o.id())); }
    void OnTriggerExit2D(Collider2D& o) override { inside_.erase(Ordered(Self(), o.id())); }

private:
    uint32_t Self() { return object().Get<Collider2D>()->id(); }
    std::set<Pair>& inside_;
};

class CrowdTest : public test::PhysicsFixture {
protected:
    // A radius above 0 makes it a circle and its size is ignored; otherwise it is a box with the
    // full width and height in size.
    struct Thing {
        Object* object;
        Collider2D* collider;
        float radius = 0;  // circles
        Vec2 size;         // boxes
    };

    // The reference points into `things` and dies when the vector reallocates, so a caller that
    // keeps it must reserve room first.
    Thing& Add(Vec2 at, int layer, float radius, Vec2 size) {
        Object& o = CreateObject("thing" + std::to_string(things.size()));
        o.transform.localPosition = {at.x, at.y, 0};
        o.layer = layer;
        Collider2D* c = radius > 0 ? static_cast<Collider2D*>(&o.Add<CircleCollider2D>(radius))
                                   : static_cast<Collider2D*>(&o.Add<BoxCollider2D>(size));
        o.Add<PairTracker>(inside);
        things.push_back({&o, c, radius, size});
        return things.back();
    }

    // Every pair that overlaps now, by the shapes' own test.
    std::set<Pair> Touching() const {
        // With the 162 things of the test this compares 13041 pairs a frame, without any broad
        // phase that could miss one.
        std::set<Pair> out;
        for (size_t i = 0; i < things.size(); ++i)
            for (size_t j = i + 1; j < things.size(); ++j) {
                const Thing &a = things[i], &b = things[j];
                // Switched-off objects and ignored layer pairs must report nothing, however much
                // their shapes overlap.
                if (!a.object->activeInHierarchy() || !b.object->activeInHierarchy()) continue;
                if (Physics2D::GetIgnoreLayerCollision(a.object->layer, b.object->layer)) continue;
                if (Overlap(a, b)) out.insert(Ordered(a.collider->id(), b.collider->id()));
            }
        return out;
    }

    static bool Overlap(const Thing& a, const Thing& b) {
        b2CircleShape ca, cb;
        b2PolygonShape pa, pb;
        const b2Shape& sa = Shape(a, ca, pa);
        const b2Shape& sb = Shape(b, cb, pb);
        return b2TestOverlap(&sa, 0, &sb, 0, Pose(a), Pose(b));
    }
    // Fills one of the caller's two shapes and returns a reference to it, so those must live as
    // long as the result is used.
    static const b2Shape& Shape(const Thing& t, b2CircleShape& circle, b2PolygonShape& box) {
        if (t.radius > 0) {
            circle.m_radius = t.radius;
            return circle;
        }
        box.SetAsBox(t.size.x / 2, t.size.y / 2);
        // A new b2PolygonShape has a small skin radius that would make near misses count as
        // overlaps.
        box.m_radius = 0;
        return box;
    }
    static b2Transform Pose(const Thing& t) {
        Vec3 p = t.object->transform.position();
        // The transform turns in degrees while b2Rot takes radians. Scale is left out, as nothing
        // here is scaled.
        return b2Transform(b2Vec2(p.x, p.y), b2Rot(t.object->transform.rotation() * radian));
    }

    // A deactivated object hears none of its exits: its pairs end here.
    void Toggle(Thing& t) {
        bool on = !t.object->activeSelf();
        t.object->SetActive(on);
        // Switching on needs no bookkeeping: the next step has to report the overlaps as new
        // entries.
        if (on) return;
        uint32_t id = t.collider->id();
        std::erase_if(inside, [id](const Pair& p) { return p.first == id || p.second == id; });
    }

    std::vector<Thing> things;
    std::set<Pair> inside;
};

TEST_F(CrowdTest, EveryStepReportsWhatOverlapsAndNothingElse) {
    // Movers on layer 8 ignore each other, and things on layer 9 ignore both movers and one
    // another. Moving a fixed thing to layer 9 therefore has to end its pairs with the movers.
    Physics2D::IgnoreLayerCollision(8, 8);
    Physics2D::IgnoreLayerCollision(8, 9);
    Physics2D::IgnoreLayerCollision(9, 9);
    // The constant seed repeats the same scene on each run, so the frame number in a failure
    // message can be reached again.
    std::mt19937 rng(20261223);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto coin = [&](float p) { return uniform(0, 1) < p; };

    std::vector<Thing*> movers, fixed;
    // `movers` and `fixed` keep pointers into this vector. The 162 things fit into 200, so no
    // push_back moves them.
    things.reserve(200);
    for (int i = 0; i < 150; ++i) {
        Thing& t = Add({uniform(-200, 200), uniform(-200, 200)}, 8, uniform(2, 12), {});
        Moving(*t.object, {uniform(-150, 150), uniform(-150, 150)});
        movers.push_back(&t);
    }
    for (int i = 0; i < 12; ++i) {
        bool circle = i % 2 == 0;
        Thing& t = Add({uniform(-180, 180), uniform(-180, 180)}, i % 3 == 0 ? 10 : 0, circle ? uniform(8, 40) : 0,
                       {uniform(4, 160), uniform(3, 24)});
        t.object->transform.localRotation = uniform(0, 360);
        // Picks i = 1, 5 and 9, which are odd and therefore boxes; a turning circle would change
        // no overlap.
        if (i % 4 == 1) Moving(*t.object, {}).angularVelocity = uniform(-400, 400);  // a turning beam
        fixed.push_back(&t);
    }

    std::set<Pair> lastInside;
    for (int frame = 0; frame < 300; ++frame) {
        for (Thing* t : movers) {
            // Bounce inside the field by turning the velocity, never by moving the object.
            auto& rb = *t->object->Get<Rigidbody2D>();
            Vec3 p = t->object->transform.position();
            // Turns only a velocity that points outward. At x = 225 with velocity 100 it becomes
            // -100, and the next frame leaves it alone; without the sign check it would flip back
            // and forth out there.
            if (std::abs(p.x) > 220 && p.x * rb.velocity.x > 0) rb.velocity.x = -rb.velocity.x;
            if (std::abs(p.y) > 220 && p.y * rb.velocity.y > 0) rb.velocity.y = -rb.velocity.y;
            if (coin(0.04f)) Toggle(*t);
        }
        // One fixed thing takes its turn each frame, so each gets 25 in the 300 frames.
        Thing& f = *fixed[static_cast<size_t>(frame) % fixed.size()];
        if (coin(0.6f)) f.object->transform.localPosition = {uniform(-180, 180), uniform(-180, 180), 0};
        if (coin(0.2f)) Toggle(f);
        if (coin(0.2f)) f.object->layer = f.object->layer == 9 ? 0 : 9;
        if (coin(0.1f)) f.object->transform.localRotation = uniform(0, 360);

        // Queries see this frame's poses, before the step; layer 9 is left out.
        Vec2 probe{uniform(-200, 200), uniform(-200, 200)};
        float r = uniform(0, 60);
        std::vector<uint32_t> expected;
        for (const Thing& t : things) {
            if (!t.object->activeInHierarchy() || t.object->layer == 9) continue;
            b2CircleShape query, circle;
            b2PolygonShape box;
            query.m_radius = r;
            const b2Shape& s = Shape(t, circle, box);
            if (b2TestOverlap(&query, 0, &s, 0, b2Transform(b2Vec2(probe.x, probe.y), b2Rot(0)), Pose(t)))
                expected.push_back(t.collider->id());
        }
        std::vector<uint32_t> found;
        auto all = Physics2D::OverlapCircleAll(probe, r, ~Physics2D::LayerBit(9));
        for (Collider2D* c : all) found.push_back(c->id());
        // A cap keeps the nearest ones, in the same order.
        auto nearest = Physics2D::OverlapCircleAll(probe, r, ~Physics2D::LayerBit(9), 4);
        // Cuts the full result to its first four, which the capped query must equal in order too.
        // The min keeps resize from padding a shorter list with null pointers.
        all.resize(std::min<size_t>(all.size(), 4));
        ASSERT_EQ(nearest, all) << "capped query at frame " << frame;
        // `expected` was filled in creation order, so the comparison relies on ids growing as
        // colliders are made.
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found, expected) << "query at frame " << frame;

        Step();
        std::set<Pair> touching = Touching();
        // First direction: no overlap at the end of the step may lack its entry.
        for (const Pair& p : touching)
            ASSERT_TRUE(inside.count(p)) << "overlap not entered at frame " << frame;
        for (const Pair& p : inside) {
            // A pass (touched and left inside one step) enters now and exits on the next step.
            if (!touching.count(p)) {
                // A pair that no longer touches may stay for the one step in which it entered. If
                // it was also there after the previous step, its exit was missed.
                ASSERT_FALSE(lastInside.count(p)) << "stale pair kept at frame " << frame;
            }
        }
        lastInside = inside;
    }
}

}  // namespace
}  // namespace mw
