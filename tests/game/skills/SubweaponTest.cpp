// The two turning weapons: the sub-weapon's damage, turn and pieces, and the third party's beams.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Player.h"
#include "game/skills/SkillScene.h"
#include "game/skills/Subweapon.h"
#include "game/skills/ThirdParty.h"

namespace mw {
namespace {

// Runs the game scene in steps and compares the turning weapons' fields, transforms and hits with
// worked figures. Choose takes a skill, and the frames run after it give the weapons' own updates
// time to react before anything is read. Damage is checked in two ways: from the sub-weapon's
// currentDamage, and from the hit points a still meteorite loses.
class SubweaponTest : public test::SkillScene {
protected:
    Subweapon& Sub() { return *Subweapon::instance; }
};

TEST_F(SubweaponTest, DamageFollowsThePlayersDamageInTheSameFrame) {
    EXPECT_FLOAT_EQ(Sub().currentDamage, 0.3f);
    Choose(Skill::SubWeapon);
    Frames(1);
    // The player's damage is still 1 here, so each pick shows up as a plain 0.1 more: 0.3, 0.4,
    // then 0.5.
    EXPECT_FLOAT_EQ(Sub().currentDamage, 0.4f);
    Choose(Skill::SubWeapon);
    Frames(1);
    EXPECT_FLOAT_EQ(Sub().currentDamage, 0.5f);
    // A level-up raises the player's damage by 5 % in the game manager's watch; the sub-weapon's
    // watch in the same pass follows.
    gm->currentExp = gm->maxExp;
    Frames(1);
    ASSERT_FLOAT_EQ(Player::instance->currentDamage, 1.05f);
    EXPECT_FLOAT_EQ(Sub().currentDamage, 1.05f * Sub().currentMagnification);
}

TEST_F(SubweaponTest, TurnsTwentyDegreesASecondAndStandsStillWhilePaused) {
    const float r0 = Sub().transform().localRotation;
    const double t0 = Time::time;
    Seconds(1.0);
    // Seconds stops on the first frame at or past the asked time and so may run slightly over; the
    // angle is held against the time that really passed, not against a flat 20.
    EXPECT_NEAR(Sub().transform().localRotation - r0, 20.0 * (Time::time - t0), 1e-3);
    gm->PauseButton();
    const float paused = Sub().transform().localRotation;
    Frames(30);
    EXPECT_FLOAT_EQ(Sub().transform().localRotation, paused);
    gm->ResumeButton();
}

TEST_F(SubweaponTest, PiecesHitMeteoritesForTheSubweaponsDamage) {
    Choose(Skill::SubWeapon);
    Frames(2);
    // Placed right on a piece, with far more hit points than 0.3 seconds of hits can take, so it
    // survives to be measured.
    auto& m = StillMeteorite(Sub().level1tr[0]->transform().position(), 1000.f);
    Seconds(0.3);
    const float lost = 1000.f - m.currentHp;
    const float hit = Sub().currentDamage;
    EXPECT_GT(lost, 0.f);
    // With hits of 0.4, three of them lose 1.2 and the ratio is 3; damage from another source
    // would leave a fraction.
    EXPECT_NEAR(lost / hit, std::round(lost / hit), 1e-3) << "whole sub-weapon hits only";
}

TEST_F(SubweaponTest, ThirdPartyStretchesTwoBeamsFromTheCentreToItsOrbitingPoints) {
    Choose(Skill::ThirdParty);
    Seconds(0.5);
    ThirdParty* tp = gm->thirdParty->Get<ThirdParty>();
    ASSERT_NE(tp, nullptr);
    EXPECT_NEAR(tp->transform().localRotation, 40.0 * tp->rotationDelta, 1e-3);
    for (int i = 0; i < 2; ++i) {
        const Vec3 p = tp->weapon->transform.position();
        const Vec3 q = tp->weapons[i]->transform.position();
        const Transform& laser = tp->lasers[i]->transform;
        SCOPED_TRACE(i);
        EXPECT_NEAR(p.xy().Length(), 0.f, 1e-4) << "the common point is the planet's centre";
        EXPECT_NEAR(q.xy().Length(), 72.f, 1e-3);
        // A beam's length is its scale times 64, so reaching a point 72 away takes 72 / 64 =
        // 1.125. Its middle then lies halfway, at q / 2.
        EXPECT_NEAR(laser.localScale.x, 72.f / 64.f, 1e-4);
        EXPECT_NEAR(laser.position().x, q.x / 2, 1e-3);
        EXPECT_NEAR(laser.position().y, q.y / 2, 1e-3);
        const float want = std::atan2(q.y, q.x) * 57.29578f;
        // The remainder folds whole turns away: a rotation of 270 against a wanted -90 differs by
        // 360, which counts as 0.
        EXPECT_NEAR(std::remainder(laser.rotation() - want, 360.f), 0.f, 1e-2);
        EXPECT_EQ(tp->lasers[i]->tag, "Subweapon");
    }
    // A meteorite on a beam takes sub-weapon hits.
    const Vec3 mid = tp->lasers[0]->transform.position();
    auto& m = StillMeteorite({mid.x, mid.y, 0}, 1000.f);
    Frames(6);
    EXPECT_LT(m.currentHp, 1000.f);
}

}  // namespace
}  // namespace mw
