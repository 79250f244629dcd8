// The speed mode's meteorites: one hit point, the speed player's statistics, no score, experience
// or combo, coins and jewels for the speed manager, and a lost speed life at the planet.
#include "game/enemies/SpeedMeteorite.h"

#include <gtest/gtest.h>

#include "game/enemies/EnemyScene.h"
#include "game/enemies/pools/O_CoinGetText.h"
#include "game/enemies/pools/O_ExplosionEffect.h"
#include "game/enemies/pools/O_Fragment.h"
#include "game/enemies/pools/O_ShockwaveEffect.h"
#include "game/enemies/pools/O_SpdDirectMeteorite.h"
#include "game/enemies/pools/O_SpdGiantMeteorite.h"
#include "game/enemies/pools/O_SpdHighHomingMeteorite.h"
#include "game/enemies/pools/O_SpdHomingMeteorite.h"
#include "game/enemies/pools/O_SpdLifeorite.h"
#include "game/enemies/pools/O_SpdMiddleMeteorite.h"

namespace mw::test {
namespace {

// Plays kills, crashes and the life bonus in a scene built in speed mode, and reads the results
// from the speed manager and the speed player. The set-up steps one frame before any meteorite is
// asked for. Targets are placed without speed, then hit by the beam, destroyed by a direct call or
// put where they touch the planet at once. The drop test builds its own scene, with a fixed seed
// and effect pools that may not grow.
class SpeedMeteoriteTest : public EnemyScene {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Build({.speedMode = true});
        Frames(1);
    }
};

TEST_F(SpeedMeteoriteTest, OneBeamHitDestroysEveryKindAndGivesNoScore) {
    // Criticals off, so the hit deals the player's 1 and still kills.
    speedPlayer->currentCriticalChance = 0;
    // A static count that lives on between tests, so only the difference means something.
    const int32_t before = SpeedMeteorite::destroyedCount;
    // Takes any pointer type because each pool hands out its own kind of component. The kind's
    // name marks the failure message.
    auto hit = [this](auto* m, const char* kind) {
        SCOPED_TRACE(kind);
        PlaceBeam(m->transform().position().xy());
        Frames(2);
        EXPECT_FALSE(m->object().activeInHierarchy()) << "one hit of 1 against 1 hit point";
        ParkBeam();
        // Steps once with the beam out of the way before the next target appears.
        Frames(1);
    };
    hit(Spawn<O_SpdDirectMeteorite>({0, 150}, 0, 1), "small");
    hit(Spawn<O_SpdMiddleMeteorite>({150, 0}, 0, 1), "middle");
    hit(Spawn<O_SpdGiantMeteorite>({-150, 0}, 0, 1), "giant");
    hit(Spawn<O_SpdHomingMeteorite>({0, -150}, 0, 1), "homing");
    hit(Spawn<O_SpdHighHomingMeteorite>({100, 100}, 0, 1), "strong homing");
    EXPECT_EQ(speedGm->currentScore, 0);
    EXPECT_EQ(SpeedMeteorite::destroyedCount, before + 5);
    // One fragment for each kill. The five kills take only 15 frames, a quarter of a second, and
    // all the fragments are still showing.
    EXPECT_EQ(ActiveCount<O_Fragment>(), 5);
    EXPECT_EQ(ActiveCount<O_ShockwaveEffect>(), 0) << "the speed player's chances are 0";
}

TEST_F(SpeedMeteoriteTest, DamageComesFromTheSpeedPlayer) {
    auto* m = Spawn<O_SpdDirectMeteorite>({0, 150}, 0, 1);
    EXPECT_FLOAT_EQ(m->DamageCalculate(false), 1.f);
    EXPECT_FLOAT_EQ(m->DamageCalculate(true), 1.5f);
    // Changed after the spawn: the meteorite reads the player's damage when it calculates, so 3 *
    // 1.5 gives 4.5.
    speedPlayer->currentDamage = 3;
    EXPECT_FLOAT_EQ(m->DamageCalculate(true), 4.5f);
}

TEST_F(SpeedMeteoriteTest, ReachingThePlanetCostsOneSpeedLifeAndGivesNothing) {
    auto* m = Spawn<O_SpdDirectMeteorite>({0, 10}, 0, 1);
    Frames(2);
    EXPECT_FALSE(m->object().activeInHierarchy());
    EXPECT_EQ(speedGm->currentLife, 4);
    EXPECT_EQ(speedGm->currentCoin, 0);
    EXPECT_EQ(ActiveCount<O_ExplosionEffect>(), 1);
    EXPECT_EQ(ActiveCount<O_Fragment>(), 0);
}

TEST_F(SpeedMeteoriteTest, ALifeBonusAtThePlanetGivesASpeedLifeBack) {
    // Takes two of the five lives first, so the bonus has something to give back: 5 - 2 + 1 = 4.
    speedGm->Crashed(2);
    SpeedLifeorite* bonus = O_SpdLifeorite::instance->GetPooledObject();
    bonus->transform().SetPosition({0, 15, 0});
    bonus->object().SetActive(true);
    Frames(2);
    EXPECT_FALSE(bonus->object().activeInHierarchy());
    EXPECT_EQ(speedGm->currentLife, 4);
}

class SpeedMeteoriteDropTest : public EnemyScene {};

TEST_F(SpeedMeteoriteDropTest, CoinOnOneKillInTenElseJewelOnOneInAThousand) {
    Build({.manager = true, .willGrow = false, .seed = 77, .speedMode = true});
    Frames(1);
    const int kills = 40000;
    // Each kill switches its copy off again, so the pool can serve all the spawns without a frame
    // in between.
    for (int i = 0; i < kills; ++i) Spawn<O_SpdDirectMeteorite>({0, 150}, 0, 1)->MeteoriteDestory();
    EXPECT_NEAR(speedGm->currentCoin, kills / 10, 200);  // about 3.3 standard deviations
    // The jewel is drawn only when no coin fell: 0.9 * 0.001 is 9 in 10,000, or 36 here.
    EXPECT_NEAR(speedGm->currentJewel, kills * 9 / 10000, 16);
    EXPECT_GT(speedGm->currentJewel, 0);
    EXPECT_EQ(speedGm->currentScore, 0);
    EXPECT_GE(ActiveCount<O_CoinGetText>(), 1);
}

}  // namespace
}  // namespace mw::test
