// The freeze skill: its period, the fields on the band around the planet, their late trigger and
// the shattering into ice.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Object.h"
#include "engine/Time.h"
#include "game/core/GameManager.h"
#include "game/core/Planet.h"
#include "game/enemies/pools/O_FreezeEffect.h"
#include "game/enemies/pools/O_IceFragment.h"
#include "game/skills/Freeze.h"
#include "game/skills/PlanetFreeze.h"
#include "game/skills/SkillScene.h"

namespace mw {
namespace {

class FreezeTest : public test::SkillScene {
protected:
    // Each wait below is written as a target minus this, so the overshoot of one wait to a whole
    // frame does not add to the next.
    double Since(double t0) const { return Time::time - t0; }
};

TEST_F(FreezeTest, FirstFreezeEightSecondsAfterTheChoiceTwoFieldsThenIce) {
    Choose(Skill::Freeze);
    const double t0 = Time::time;
    Seconds(7.95);
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 0);
    Seconds(8.05 - Since(t0));
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 1);
    Seconds(8.15 - Since(t0));
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 2);
    EXPECT_EQ(core.planet->freezes.size(), 2u);
    Seconds(9.35 - Since(t0));
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 2);
    EXPECT_EQ(ActiveCount<O_IceFragment>(), 0);
    // Both fields go together although the second came about 0.1 s later: two are active at 9.35
    // s, none at 9.45 s, and each has left one ice fragment.
    Seconds(9.45 - Since(t0));
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 0) << "1.4 s after the first field";
    EXPECT_EQ(ActiveCount<O_IceFragment>(), 2);
    EXPECT_TRUE(core.planet->freezes.empty());
    // The next one comes 7.5 s after the first.
    Seconds(15.45 - Since(t0));
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 0);
    // The first period still has the old 8 s delay and the second the lowered 7.5 s, so the next
    // freeze is due at 15.5 s. Only its first field is out at 15.55 s.
    Seconds(15.55 - Since(t0));
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 1);
}

TEST_F(FreezeTest, FieldsLieOnTheBandOfTheWeaponRing) {
    Planet& planet = *core.planet;
    planet.freezeCount = 60;
    planet.object().StartSequence(PlanetFreeze::FreezeOn(planet));
    // Started directly, the sequence skips the skill's timer. At about 0.1 s per field sixty need
    // some 6 s, and the size check shows that none is dropped while the others are still being
    // placed.
    Seconds(6.05);
    ASSERT_EQ(planet.freezes.size(), 60u);
    float lo = 1e9f, hi = 0.f;
    for (Object* f : planet.freezes) {
        const float r = f->transform.position().xy().Length();
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_GE(lo, 48.f - 1e-3f);
    EXPECT_LE(hi, 96.f + 1e-3f);
    // The two checks above only keep fields inside the band; these two demand that some come
    // within 8 units of each edge, so a band that is too narrow fails as well.
    EXPECT_LT(lo, 56.f);
    EXPECT_GT(hi, 88.f);
}

TEST_F(FreezeTest, AFieldActsFromHalfASecondOnAndSlowsWhatIsInside) {
    auto& m = StillMeteorite({70, 0, 0});
    m.speed = m.originalSpeed = 10.f;
    Freeze* field = O_FreezeEffect::instance->GetPooledObject();
    field->object().transform.SetPosition({70, 0, 0});
    field->object().SetActive(true);
    Seconds(0.35);
    EXPECT_FLOAT_EQ(m.speed, 10.f);
    // The trigger comes on between 0.35 and 0.45 s after activation. The meteorite has been at the
    // centre all along, so no movement can account for its speed falling from 10 to 1.
    Seconds(0.1);
    EXPECT_FLOAT_EQ(m.speed, 1.f) << "switching the trigger on counts as entering";
}

TEST_F(FreezeTest, NoFreezeWhileTheGameIsNotLiveButTheTimerGoesOn) {
    Choose(Skill::Freeze);
    const double t0 = Time::time;
    gm->onGame = false;
    Seconds(8.2);
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 0);
    gm->onGame = true;
    // The freeze due at 8 s was skipped, yet the next keeps its place at 8 + 7.5 = 15.5 s. A timer
    // restarted at 8.2 s would not fire before 15.7 s.
    Seconds(15.55 - Since(t0));
    EXPECT_EQ(ActiveCount<O_FreezeEffect>(), 1);
}

}  // namespace
}  // namespace mw
