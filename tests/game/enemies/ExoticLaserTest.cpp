// The enemy laser: the warning, lives lost while it reaches the planet, the weapon beam blocking
// it with a spark at the contact point, and the fade back into its pool.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "game/enemies/ExoticLaser.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/EnemyScene.h"

namespace mw::test {
namespace {

// Runs the enemy laser in simulated time and checks what it does to the life count, the warning
// sign, the spark and the drawn length. The set-up builds the scene, steps one frame and asserts
// the five lives that later counts are measured from. A test fires a pooled laser first and only
// then lays a beam, because the beam is placed by the angle of that firing. Time is then stepped
// past the warning of about two seconds.
class ExoticLaserTest : public EnemyScene {
protected:
    void SetUp() override {
        EnemyScene::SetUp();
        Build();
        Frames(1);
        ASSERT_EQ(gm->currentLife, 5);
    }
    ExoticLaser* Fire() {
        ExoticLaser* l = O_ExoticLaser::instance->GetPooledObject();
        l->object().SetActive(true);
        return l;
    }
    // Lays the weapon beam across the firing line, `r` units from the centre.
    void Block(const ExoticLaser& l, float r) {
        float a = l.firingAngle() * radian;
        PlaceBeam({r * std::cos(a), r * std::sin(a)}, l.firingAngle() + 90.f);
    }
};

TEST_F(ExoticLaserTest, UnblockedLaserWarnsThenCostsTwoOrThreeLivesAndGoesBack) {
    ExoticLaser* l = Fire();
    float a = l->firingAngle() * radian;
    EXPECT_NEAR(l->transform().position().x, 220 * std::cos(a), 1e-3);
    EXPECT_NEAR(l->transform().position().y, 220 * std::sin(a), 1e-3);
    EXPECT_NEAR(l->firingDirection().x, -std::cos(a), 1e-6);
    // This wait and the next 0.1 s straddle the two-second mark, so the switch from warning to
    // laser is pinned between 1.95 and 2.05 s.
    Seconds(1.95);
    EXPECT_EQ(gm->currentLife, 5) << "nothing during the warning";
    EXPECT_TRUE(l->warningSign->object().activeSelf());
    Seconds(0.1);
    EXPECT_TRUE(l->laserIsOn());
    EXPECT_FALSE(l->warningSign->object().activeSelf());
    EXPECT_LE(gm->currentLife, 4) << "the first step that reaches the planet costs a life";
    Seconds(0.4);
    EXPECT_FALSE(l->laserIsOn());
    // Kept so that the last check can show the fade costs no further life.
    int lost = 5 - gm->currentLife;
    EXPECT_GE(lost, 2);
    EXPECT_LE(lost, 3);
    EXPECT_NEAR(l->effectTransform->localScale.x, 204 * ExoticLaser::widthCorrection, 1e-4);
    Seconds(0.3);
    EXPECT_FALSE(l->object().activeInHierarchy()) << "back in its pool after the fade";
    EXPECT_EQ(5 - gm->currentLife, lost);
}

TEST_F(ExoticLaserTest, BeamAcrossThePathBlocksItAndShowsTheSparkAtTheContact) {
    ExoticLaser* l = Fire();
    Block(*l, 100);
    Seconds(2.2);
    ASSERT_TRUE(l->laserIsOn());
    EXPECT_TRUE(l->hitEffectIsOn());
    ASSERT_TRUE(l->hitEffect->activeSelf());
    float a = l->firingAngle() * radian;
    Vec2 spark = l->hitEffect->transform.position().xy();
    EXPECT_NEAR(spark.x, 100 * std::cos(a), 2.5);  // the beam is 4 thick
    EXPECT_NEAR(spark.y, 100 * std::sin(a), 2.5);
    // From the start at 220 to the near face of the 4-thick beam at 102 is 118 units.
    EXPECT_NEAR(l->effectTransform->localScale.x, 118 * ExoticLaser::widthCorrection, 2.5f * ExoticLaser::widthCorrection);
    Seconds(0.3);
    EXPECT_EQ(gm->currentLife, 5);
    EXPECT_FALSE(l->hitEffect->activeSelf());
}

TEST_F(ExoticLaserTest, MovingTheBeamAwayLetsTheNextStepReachThePlanet) {
    ExoticLaser* l = Fire();
    Block(*l, 100);
    Seconds(2.15);
    ASSERT_TRUE(l->laserIsOn());
    EXPECT_EQ(gm->currentLife, 5);
    ParkBeam();
    // One life goes once the path is clear, so blocking is decided anew while the laser is on, not
    // once at the start.
    Frames(2);
    EXPECT_EQ(gm->currentLife, 4);
    EXPECT_FALSE(l->hitEffectIsOn());
}

TEST_F(ExoticLaserTest, WeaponEndInThePathDoesNotBlockIt) {
    ExoticLaser* l = Fire();
    float a = l->firingAngle() * radian;
    Object& end = Trigger("Point", {100 * std::cos(a), 100 * std::sin(a)}, 12);
    end.layer = EnemyTemplates::kWeaponEndLayer;
    Seconds(2.1);
    EXPECT_LE(gm->currentLife, 4);
    EXPECT_FALSE(l->hitEffectIsOn());
}

TEST_F(ExoticLaserTest, EachActivationDrawsAFreshAngleOverTheWholeCircle) {
    int quadrants[4] = {};
    for (int i = 0; i < 40; ++i) {
        ExoticLaser* l = Fire();
        // The index needs an angle in [0, 360): 359 / 90 is 3, the last slot.
        quadrants[static_cast<int>(l->firingAngle()) / 90]++;
        l->object().SetActive(false);
    }
    // With even draws, 40 of them miss some quadrant about 4 times in 100,000.
    for (int q : quadrants) EXPECT_GT(q, 0);
}

}  // namespace
}  // namespace mw::test
