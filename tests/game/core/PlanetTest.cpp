// The planet's support laser and the stone cleaner.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/Planet.h"
#include "game/core/StoneCleaner.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponController.h"
#include "game/enemies/DirectMeteorite.h"
#include "game/skills/LevelUpPanel.h"
#include "game/core/CoreSceneFixture.h"

namespace mw {
namespace {

// Places motionless meteorites around the planet, lets simulated time pass, and checks what the
// support laser, the stone cleaner or the planet itself did to them. The laser is a timed sequence
// made by the planet and run by the level-up panel, so no shot can come until a test starts it.
// Waits are chosen just before and just after the moment a shot is due.
class PlanetTest : public test::CoreSceneFixture {
protected:
    Planet& P() { return *core.planet; }
    void StartSupportLaser() { core.levelUpPanel->StartSequence(P().PlanetLaser()); }
};

TEST_F(PlanetTest, SupportLaserShootsAMeteoriteWithinNinetySix) {
    StillMeteorite({0, 85, 0});
    StartSupportLaser();
    // 1.9 s and then 2.1 s enclose the first shot at 2 s; the later check at 4.1 s encloses the
    // second at 4 s.
    Seconds(1.9);
    EXPECT_EQ(P().laserShots, 0);
    Seconds(0.2);
    EXPECT_EQ(P().laserShots, 1);
    EXPECT_TRUE(P().laser->activeSelf());
    EXPECT_NEAR(P().laserTransform->localRotation, 0.f, 1e-3f) << "straight above: no turn";
    Seconds(2.0);
    EXPECT_EQ(P().laserShots, 2) << "every 2 s while the delay is not lowered";
}

TEST_F(PlanetTest, SupportLaserAimsAtTheMeteorite) {
    StillMeteorite({-60, 0, 0});
    StartSupportLaser();
    Seconds(2.1);
    ASSERT_EQ(P().laserShots, 1);
    // Zero degrees points up and angles grow counterclockwise, so a target straight to the left
    // needs a turn of 90.
    EXPECT_NEAR(P().laserTransform->localRotation, 90.f, 1e-3f);
}

TEST_F(PlanetTest, SupportLaserIgnoresMeteoritesOutsideItsReach) {
    TouchControl::maxDistance = 128.f;  // the ring widened: the laser's reach does not
    StillMeteorite({0, 110, 0});        // small meteorite, radius 6: wholly outside 96
    StartSupportLaser();
    Seconds(4.0);
    // The nearest edge of the meteorite is at 110 - 6 = 104, inside the widened ring of 128 but
    // beyond the laser's 96.
    EXPECT_EQ(P().laserShots, 0);
    EXPECT_FLOAT_EQ(WeaponController::maxDistance, 96.f);
}

TEST_F(PlanetTest, NoShotWhileTheGameIsOver) {
    // About 71 units from the centre and so within reach: the ended game is what holds the shot
    // back.
    StillMeteorite({50, 50, 0});
    gm->onGame = false;
    StartSupportLaser();
    Seconds(2.2);
    EXPECT_EQ(P().laserShots, 0);
}

TEST_F(PlanetTest, StoneCleanerSweepsMeteoritesWithoutRewards) {
    DirectMeteorite& near = StillMeteorite({30, 30, 0});
    // About 212 units out, well past the ring, so the sweep has to reach far beyond the play
    // circle.
    DirectMeteorite& far = StillMeteorite({-150, 150, 0});
    Frames(1);
    gm->stoneCleaner->SetActive(true);
    Seconds(0.4);
    EXPECT_FALSE(near.object().activeSelf());
    EXPECT_FALSE(far.object().activeSelf());
    EXPECT_EQ(gm->currentScore, 0);
    EXPECT_FLOAT_EQ(gm->currentExp, 0.f);
    EXPECT_FALSE(gm->stoneCleaner->activeSelf()) << "it switches itself off after growing";
    // Swept meteorites still break into fragments, although they give no score or experience.
    EXPECT_NE(Scene::Live().Find("Fragment"), nullptr);
}

TEST_F(PlanetTest, MeteoriteOnThePlanetCostsALife) {
    StillMeteorite({5, 0, 0});
    Frames(3);
    // The overlap lasts several frames but costs one life, not one per frame.
    EXPECT_EQ(gm->currentLife, 4);
}

}  // namespace
}  // namespace mw
