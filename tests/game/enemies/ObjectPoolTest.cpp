// Pools: pre-fill before anyone's first frame, reuse from the front, growth, and the two mends
// (a grown copy comes back inactive; a request before the pre-fill pre-fills first).
#include <gtest/gtest.h>

#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_ExplosionEffect.h"
#include "game/enemies/pools/O_HitEffect.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

// Records, on its own first frame, how many copies the pool had made by then.
class PoolProbe : public Component {
public:
    // A result of -1 means the first frame came before there was a pool at all, which differs from
    // a pool that is still empty (0).
    void Start() override { seen = O_HitEffect::instance ? static_cast<int>(O_HitEffect::instance->pooledObjects.size()) : -1; }
    // Stays at -2 if the first frame never ran.
    int seen = -2;
};

// Makes single pools on bare objects, so each test controls when its pool appears relative to the
// first frame.
class ObjectPoolTest : public EngineFixture {
protected:
    template <class Pool>
    Pool& MakePool(Template t, bool willGrow = true) {
        // The scope stays open until the template, the parent and the growth flag are all set, and
        // closes on return.
        Scene::BuildScope scope;
        Object& o = CreateObject("pool");
        auto& pool = o.Add<Pool>();
        pool.pooledObject = std::move(t);
        pool.parentTransform = &o.transform;
        pool.willGrow = willGrow;
        return pool;
    }
};

TEST_F(ObjectPoolTest, PreFillsBeforeAnyOtherFirstFrameEvenWhenMadeLater) {
    PoolProbe* probe;
    {
        // This scope ends before the pool is made. If plain creation order decided, the probe
        // would go first and record -1.
        Scene::BuildScope scope;
        probe = &CreateObject("probe").Add<PoolProbe>();
    }
    auto& pool = MakePool<O_HitEffect>(EnemyTemplates::Effect("HitEffect", "hit_spark"));
    Frames(1);
    EXPECT_EQ(probe->seen, 16);
    ASSERT_EQ(pool.pooledObjects.size(), 16u);
    for (Object* o : pool.pooledObjects) {
        EXPECT_FALSE(o->activeInHierarchy());
        EXPECT_EQ(o->transform.parent(), pool.parentTransform);
    }
}

TEST_F(ObjectPoolTest, RequestBeforeThePreFillPreFillsFirst) {
    auto& pool = MakePool<O_HitEffect>(EnemyTemplates::Effect("HitEffect", "hit_spark"));
    // No frame has been stepped yet, so this request itself has to trigger the filling.
    Object* first = pool.GetPooledObject();
    ASSERT_EQ(pool.pooledObjects.size(), 16u);
    EXPECT_EQ(first, pool.pooledObjects[0]);
    EXPECT_FALSE(first->activeInHierarchy());
    Frames(2);
    EXPECT_EQ(pool.pooledObjects.size(), 16u) << "the first frame must not fill a second time";
}

TEST_F(ObjectPoolTest, ReusesFromTheFrontAndGrowsByOneInactiveCopy) {
    auto& pool = MakePool<O_ExplosionEffect>(EnemyTemplates::Effect("Explosion", "explosion"));
    Frames(1);
    // A request reserves nothing: it gives the first inactive copy, and only switching that copy
    // on makes the next request move along the list.
    Object* a = pool.GetPooledObject();
    EXPECT_EQ(pool.GetPooledObject(), a) << "no activation in between: the same object";
    a->SetActive(true);
    Object* b = pool.GetPooledObject();
    b->SetActive(true);

    // Both pre-filled copies are in use now, so this request has to add a third.
    Object* c = pool.GetPooledObject();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(pool.pooledObjects.size(), 3u);
    EXPECT_FALSE(c->activeInHierarchy()) << "a grown copy is handed out inactive like the others";
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    c->SetActive(true);

    // The copies are released in reverse order, b before a, to show that the place in the list
    // decides and not the order of release.
    b->SetActive(false);
    a->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), a) << "the front of the list is reused first";
    EXPECT_EQ(pool.pooledObjects.size(), 3u);

    // Switching the parent off frees every copy, whatever its own switch says.
    pool.parentTransform->object().SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), a);
    EXPECT_EQ(pool.pooledObjects.size(), 3u);
}

TEST_F(ObjectPoolTest, FullPoolThatMayNotGrowGivesNothing) {
    auto& pool = MakePool<O_ExplosionEffect>(EnemyTemplates::Effect("Explosion", "explosion"), false);
    Frames(1);
    // Each copy is switched on before the next request, otherwise the second request would return
    // the same one and the pool would not be full.
    pool.GetPooledObject()->SetActive(true);
    pool.GetPooledObject()->SetActive(true);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(pool.pooledObjects.size(), 2u);
}

TEST_F(ObjectPoolTest, ComponentPoolHandsOutTheComponentAndGrownCopiesStayQuiet) {
    auto& pool = MakePool<O_DirectMeteorite>(EnemyTemplates::SmallMeteorite());
    Frames(1);
    // Uses up the 32 pre-filled copies, so the next request must grow the pool.
    for (int i = 0; i < 32; ++i) pool.GetPooledObject()->object().SetActive(true);
    DirectMeteorite* grown = pool.GetPooledObject();
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(pool.pooledObjects.size(), 33u);
    EXPECT_FALSE(grown->object().activeInHierarchy());
    // A grown copy gets its tag from the template like the first ones.
    EXPECT_EQ(grown->object().tag, "Meteorite");
    // Inactive means its activation step has not run: it has started no flight.
    Frames(10);
    // Ten frames are about 0.17 s, longer than the 0.1 s pause before a straight meteorite flies
    // off. A copy that had started would have a heading by now.
    EXPECT_EQ(grown->direction(), Vec3{});
}

TEST_F(ObjectPoolTest, PoolWithoutTemplateLogsAndGivesNothing) {
    // Opened before the pool exists, so the message is caught whether it comes from the filling or
    // from the request.
    LogCapture log;
    auto& pool = MakePool<O_HitEffect>(Template{});
    Frames(1);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_TRUE(log.Contains("has no template"));
}

}  // namespace
}  // namespace mw::test
