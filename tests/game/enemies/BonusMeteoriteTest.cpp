// The bonus meteorites: the damage bonus taken with a weapon end, the life bonus taken at the
// planet, both destroyed without reward by the beam, and their flight and sparkles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "game/enemies/Damageorite.h"
#include "game/enemies/Lifeorite.h"
#include "game/enemies/pools/O_BonusItemEffect.h"
#include "game/enemies/pools/O_DamageBonusText.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_GetItemEffect.h"
#include "game/enemies/pools/O_ItemFragment.h"
#include "game/enemies/pools/O_LifeBonusText.h"
#include "game/enemies/pools/O_Lifeorite.h"
#include "game/enemies/EnemyScene.h"

namespace mw::test {
namespace {

// Sends bonus meteorites from a circle of 220 units around the planet and checks who collects or
// destroys them, and what the player gains. Every test starts from the enemy scene with its pools,
// player, planet and manager already running for one frame. Contacts come from objects the tests
// place themselves: a round trigger stands in for a weapon end, and the beam is moved by hand.
// Pickup effects, texts and fragments are judged by how many pooled objects are active.
class BonusMeteoriteTest : public EnemyScene {
protected:
    void SetUp() override {
        EnemyScene::SetUp();
        Build();
        Frames(1);
    }
    // Position and starting angle must agree, as the flight heads inward from there: Send(90)
    // starts at (0, 220). The object is switched on last, so its angle, place and speed are
    // already set when it comes to life.
    template <class Pool>
    auto* Send(float angle, int32_t speed = 100) {
        auto* b = Pool::instance->GetPooledObject();
        b->originalRotation = angle;
        b->transform().SetPosition({220 * std::cos(angle * radian), 220 * std::sin(angle * radian), 0});
        b->speed = speed;
        b->object().SetActive(true);
        return b;
    }
    Object& WeaponEnd(Vec2 at) { return Trigger("Point", at, 12); }
};

TEST_F(BonusMeteoriteTest, WeaponEndTakesTheDamageBonusAndPickUpsCompound) {
    player->currentDamage = 10;
    // Each pickup multiplies the damage by 1.05: 10 becomes 10.5, then 11.025. A flat bonus of 0.5
    // would give 11 the second time.
    for (float expected : {10.5f, 11.025f}) {
        Damageorite* d = Send<O_Damageorite>(90);
        Object& end = WeaponEnd({0, 220});
        Frames(2);
        EXPECT_FALSE(d->object().activeInHierarchy());
        EXPECT_FLOAT_EQ(player->currentDamage, expected);
        EXPECT_EQ(ActiveCount<O_GetItemEffect>(), 1);
        EXPECT_EQ(ActiveCount<O_DamageBonusText>(), 1);
        // The end is switched off so it cannot take the next meteorite, and the wait brings the
        // active counts back to zero for the second round.
        end.SetActive(false);
        Seconds(1.2);  // the effect and the text go
    }
}

TEST_F(BonusMeteoriteTest, LifeBonusIgnoresWeaponEndsAndGivesALifeAtThePlanet) {
    // One below the full five, so that a gained life shows.
    gm->currentLife = 4;
    Lifeorite* l = Send<O_Lifeorite>(0);
    Object& end = WeaponEnd({220, 0});
    Frames(3);
    EXPECT_TRUE(l->object().activeInHierarchy()) << "a weapon end does not collect the life bonus";
    end.SetActive(false);
    // Together with the three frames above this stays just short of the arrival at about 2.03 s:
    // 193 units at 100 a second plus the pause.
    Seconds(1.9);
    EXPECT_TRUE(l->object().activeInHierarchy());
    Seconds(0.4);  // flight to the planet's edge: (220 - 20 - 7) / 100 s after a 0.1 s pause
    EXPECT_FALSE(l->object().activeInHierarchy());
    EXPECT_EQ(gm->currentLife, 5);
    EXPECT_EQ(ActiveCount<O_LifeBonusText>(), 1);
}

TEST_F(BonusMeteoriteTest, LifeBonusAtFullLifeStillShowsItsEffects) {
    Frames(1);
    Lifeorite* l = Send<O_Lifeorite>(180);
    // Arrival takes about 2.03 s, so 2.4 s leaves time for the pickup while its effect and text
    // are still showing.
    Seconds(2.4);
    EXPECT_FALSE(l->object().activeInHierarchy());
    EXPECT_EQ(gm->currentLife, 5);
    EXPECT_EQ(ActiveCount<O_GetItemEffect>(), 1);
    EXPECT_EQ(ActiveCount<O_LifeBonusText>(), 1);
}

TEST_F(BonusMeteoriteTest, BeamDestroysBothWithoutReward) {
    player->currentDamage = 10;
    gm->currentLife = 4;
    Damageorite* d = Send<O_Damageorite>(90);
    Lifeorite* l = Send<O_Lifeorite>(270);
    // There is one beam for two targets on opposite sides, so it visits them in turn and gets two
    // frames at each for the contact to register.
    PlaceBeam({0, 220}, 0, 64);
    Frames(2);
    PlaceBeam({0, -220}, 0, 64);
    Frames(2);
    EXPECT_FALSE(d->object().activeInHierarchy());
    EXPECT_FALSE(l->object().activeInHierarchy());
    EXPECT_FLOAT_EQ(player->currentDamage, 10);
    EXPECT_EQ(gm->currentLife, 4);
    // One fragment effect for each destroyed bonus, and no pickup effect for either.
    EXPECT_EQ(ActiveCount<O_ItemFragment>(), 2);
    EXPECT_EQ(ActiveCount<O_GetItemEffect>(), 0);
}

TEST_F(BonusMeteoriteTest, DamageBonusFliesThroughThePlanetSparklesAndLeavesAfterSixteenSeconds) {
    Damageorite* d = Send<O_Damageorite>(45);
    // Just past the pause of 0.1 s, so the meteorite has a direction to measure.
    Seconds(0.15);
    float heading = std::atan2(d->direction().y, d->direction().x) * 57.29578f;
    // Straight inward from 45 degrees is -135. The heading may stray by up to 2 degrees, and the
    // extra 0.0001 absorbs rounding at that limit.
    EXPECT_NEAR(heading, -135, 2.0001);
    Seconds(0.3);
    EXPECT_GE(ActiveCount<O_BonusItemEffect>(), 1);
    // The waits add up to 15.95 s, just before the meteorite leaves at 16 s. It passed the planet
    // long ago, since 220 units take 2.2 s.
    Seconds(15.5);
    EXPECT_TRUE(d->object().activeInHierarchy()) << "the planet does not stop it";
    Seconds(0.4);
    EXPECT_FALSE(d->object().activeInHierarchy());
    // Sparkles already in the air get half a second to fade, so the count shows whether new ones
    // still appear.
    Seconds(0.5);
    EXPECT_EQ(ActiveCount<O_BonusItemEffect>(), 0) << "no sparkles once it is gone";
}

}  // namespace
}  // namespace mw::test
