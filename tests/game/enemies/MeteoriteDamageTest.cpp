// The meteorite's damage model: beam hit damage, the hit interval, the skill-object tags,
// destruction rewards and drops, the crash on the planet, and one kill from two killing blows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/pools/O_BigBangEffect.h"
#include "game/enemies/pools/O_CoinGetText.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_ExplosionEffect.h"
#include "game/enemies/pools/O_Fragment.h"
#include "game/enemies/pools/O_HitEffect.h"
#include "game/enemies/pools/O_JewelGetText.h"
#include "game/enemies/pools/O_ShockwaveEffect.h"
#include "game/enemies/pools/O_threeCushionHitEffect.h"
#include "game/enemies/EnemyScene.h"

namespace mw::test {
namespace {

// Checks how a meteorite loses hit points and what its end brings. Tests take one from the pool,
// then either lay the beam over it and run frames, so that physics delivers the hits, or call its
// damage and trigger methods directly for exact results. The outcome is read from the meteorite,
// from the player's combo, from the manager's score, experience and lives, and from the number of
// active pooled effects. The drop test builds its own scene, with a fixed seed and pools that may
// not grow.
class MeteoriteDamageTest : public EnemyScene {
protected:
    void SetUp() override {
        EnemyScene::SetUp();
        Build();
        Frames(1);
    }
    // A still meteorite: speed 0 keeps it where it was put.
    DirectMeteorite* Still(Vec2 at, float hp, int32_t value = 1) {
        // The value becomes both the score and the experience of the meteorite, and hp both its
        // maximum and its current hit points.
        return Spawn<O_DirectMeteorite>(at, 0.f, hp, value);
    }
};

struct DamageCase {
    const char* name;
    float damage;
    bool lengthSkill;
    float effectWidth;
    bool overheat;
    bool critical;
    float coreBreakChance;
    float expected;
};

TEST_F(MeteoriteDamageTest, DamageCalculateFollowsLengthOverheatCriticalAndCoreBreak) {
    const DamageCase cases[] = {
        {"plain", 2, false, 1, false, false, 0, 2},
        {"short beam with concentration", 2, true, 2.9f, false, false, 0, 2 * 1.4f},
        {"width exactly 3: magnification alone", 2, true, 3, false, false, 0, 2 * 1.2f},
        {"width below 6", 2, true, 5.99f, false, false, 0, 2 * 1.2f},
        {"width exactly 6: no bonus", 2, true, 6, false, false, 0, 2},
        {"length bonus off at short width", 2, false, 1, false, false, 0, 2},
        {"overheat", 2, false, 4, true, false, 0, 2 * 1.3f},
        {"critical", 2, false, 4, false, true, 0, 2 * 1.5f},
        {"all together", 2, true, 1, true, true, 0, 2 * 1.4f * 1.3f * 1.5f},
        {"core break replaces everything", 2, true, 1, true, true, 1, 50},
    };
    weapon->currentLengthMagnification = 1.2f;
    weapon->lengthConst = 0.2f;
    weapon->currentOverheatMagnification = 1.3f;
    player->currentCriticalDamage = 1.5f;
    // The 50 hit points are what the core break row expects as its damage, in place of the product
    // 2 * 1.4 * 1.3 * 1.5 = 5.46 from the row before.
    DirectMeteorite* m = Still({0, 150}, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->currentDamage = c.damage;
        player->currentCoreBreakChance = c.coreBreakChance;
        weapon->activeLengthDamage = c.lengthSkill;
        weapon->effectWidth = c.effectWidth;
        weapon->onOverheat = c.overheat;
        // The critical is passed in rather than rolled, so each row has one exact result.
        EXPECT_FLOAT_EQ(m->DamageCalculate(c.critical), c.expected);
    }
}

TEST_F(MeteoriteDamageTest, BeamHitsNoMoreOftenThanTheHitIntervalAndSparksEveryOtherHit) {
    player->currentCriticalChance = 0;
    DirectMeteorite* m = Still({0, 150}, 1000);
    PlaceBeam({0, 150});
    Seconds(1.0);
    // Lost hit points stand for hits, which needs a damage of 1 per hit; that is why criticals are
    // switched off.
    float hits = 1000 - m->currentHp;
    EXPECT_GE(hits, 10);
    // One second holds 20 intervals of 0.05 s, plus the hit that opens the first one.
    EXPECT_LE(hits, 21) << "at most one hit per 0.05 s";
    ASSERT_NE(m->HpBarPiece(1), nullptr);
    EXPECT_TRUE(m->HpBarPiece(0)->visible && m->HpBarPiece(1)->visible) << "a damaged meteorite shows its bar";
    // The second piece is scaled to the share of hit points left: 980 of 1000 gives 0.98.
    EXPECT_FLOAT_EQ(m->HpBarPiece(1)->localScale.x, m->currentHp / 1000.f);
}

// The hit countdown runs once a frame and hits land on fixed steps, so an interval becomes whole
// frames (rounded up); a frame without a fixed step holds a due hit back by one.
TEST_F(MeteoriteDamageTest, HitIntervalsRoundUpToWholeFrames) {
    player->currentCriticalChance = 0;
    player->currentDamage = 1;
    struct Case {
        float hitTime;
        int frames;  // between two hits at 60 frames a second
    };
    // Multiply by 60 and round up: 0.03 s is 1.8 frames, so 2; 0.04 s is 2.4, so 3; 0.05 s is
    // exactly 3; 0.06 s is 3.6, so 4.
    for (const Case c : {Case{0.001f, 1}, Case{0.03f, 2}, Case{0.04f, 3}, Case{0.05f, 3}, Case{0.06f, 4}}) {
        SCOPED_TRACE(c.hitTime);
        // Enough to outlast 120 frames of hits, yet small enough for a float to subtract 1
        // exactly, which the equality check below needs.
        DirectMeteorite* m = Still({0, 150}, 1e6f);
        m->hitTime = c.hitTime;
        PlaceBeam({0, 150});
        std::vector<int> gaps;
        int sinceHit = -1;  // no hit yet
        for (int frame = 0; frame < 120; ++frame) {
            const float before = m->currentHp;
            Frames(1);
            if (sinceHit >= 0) ++sinceHit;
            if (m->currentHp < before) {
                EXPECT_EQ(before - m->currentHp, 1.f) << "one hit a frame at most";
                // At the first hit the counter is still -1, so the wait before it is not taken for
                // a gap. Hits in consecutive frames give a gap of 1.
                if (sinceHit > 0) gaps.push_back(sinceHit);
                sinceHit = 0;
            }
        }
        // Even gaps of 5 frames throughout would give more than 20 in 120 frames; with fewer the
        // majority check below would mean little.
        ASSERT_GE(gaps.size(), 20u);
        EXPECT_EQ(*std::min_element(gaps.begin(), gaps.end()), c.frames);
        EXPECT_LE(*std::max_element(gaps.begin(), gaps.end()), c.frames + 1);
        EXPECT_GT(std::count(gaps.begin(), gaps.end(), c.frames), static_cast<long>(gaps.size() / 2));
        // Clears the spot, so that the next case starts with a single meteorite and no beam on it.
        ParkBeam();
        m->object().SetActive(false);
        Frames(1);
    }
}

TEST_F(MeteoriteDamageTest, CoreBreakAlwaysKillsAndAKillingHitStillRollsItsEffects) {
    player->currentCoreBreakChance = 1;
    player->currentShockwaveChance = 1;
    // A million hit points cannot be worn down in three frames, so only a core break explains the
    // kill.
    DirectMeteorite* m = Still({0, 150}, 1e6f, 5);
    PlaceBeam({0, 150});
    Frames(3);
    EXPECT_FALSE(m->object().activeInHierarchy());
    EXPECT_EQ(player->currentCombo, 1);
    // Three points for each of the meteorite's 5, with a combo bonus of 1.
    EXPECT_EQ(gm->currentScore, 15);
    ASSERT_EQ(ActiveCount<O_ShockwaveEffect>(), 1);
    for (Object* o : O_ShockwaveEffect::instance->pooledObjects)
        if (o->activeInHierarchy()) {
            EXPECT_EQ(o->transform.position().xy(), (Vec2{0, 150}));
        }
}

// One row per tag. A loss of 8 is four times the player's damage of 2, a loss of 1 is half of it.
// Of effectPool only null or not null counts: the test looks at the three-cushion hit pool
// whatever the text says.
struct TagCase {
    const char* tag;
    float hpAfter;  // from 100 with player damage 2
    const char* effectPool;
};

TEST_F(MeteoriteDamageTest, OverlapEnterTagsDamageAsTheirTableSays) {
    const TagCase cases[] = {
        {"BigBang", 92, nullptr},
        {"PlanetLaser", 92, "threeCushionHit"},
        {"Shockwave", 99, nullptr},
        {"ThreeCushion", 92, nullptr},
        {"Blackhole", 100, nullptr},
        {"Freeze", 100, nullptr},
        {"Untagged", 100, nullptr},
    };
    player->currentDamage = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        DirectMeteorite* m = Still({0, 150}, 100);
        int hitsBefore = ActiveCount<O_threeCushionHitEffect>();
        // Placed far from the meteorite, so the direct call below is the only contact between
        // them.
        Object& other = Trigger(c.tag, {300, 300}, 1);
        m->OnTriggerEnter2D(*other.Get<CircleCollider2D>());
        EXPECT_FLOAT_EQ(m->currentHp, c.hpAfter);
        if (c.effectPool) {
            EXPECT_EQ(ActiveCount<O_threeCushionHitEffect>(), hitsBefore + 1);
        }
        other.SetActive(false);
        m->object().SetActive(false);
    }
}

TEST_F(MeteoriteDamageTest, BlackholeSlowsOnceAndFreezeOverridesItForFiveSeconds) {
    DirectMeteorite* m = Spawn<O_DirectMeteorite>({0, 200}, 40, 100);
    Object& hole = Trigger("Blackhole", {300, 300}, 1);
    Object& hole2 = Trigger("Blackhole", {300, 300}, 1);
    auto& c1 = *hole.Get<CircleCollider2D>();
    auto& c2 = *hole2.Get<CircleCollider2D>();
    m->OnTriggerEnter2D(c1);
    EXPECT_FLOAT_EQ(m->speed, 20);
    m->OnTriggerEnter2D(c2);
    EXPECT_FLOAT_EQ(m->speed, 20) << "an already slowed meteorite is not slowed again";
    m->OnTriggerExit2D(c1);
    EXPECT_FLOAT_EQ(m->speed, 40);

    m->OnTriggerEnter2D(c1);
    Object& field = Trigger("Freeze", {300, 300}, 1);
    m->OnTriggerEnter2D(*field.Get<CircleCollider2D>());
    // A tenth of the original 40, not of the 20 it was slowed to, which would give 2.
    EXPECT_FLOAT_EQ(m->speed, 4);
    EXPECT_EQ(m->sr->color, (Color{0, 1, 1, 1}));
    m->OnTriggerExit2D(c1);
    EXPECT_FLOAT_EQ(m->speed, 4) << "a frozen meteorite stays slow when it leaves a black hole";
    // Slightly over five seconds, to be past the end of the freeze. At speed 4 the meteorite
    // covers only about 20 units, so it stays well clear of the planet.
    Seconds(5.05);
    EXPECT_FLOAT_EQ(m->speed, 40);
    EXPECT_EQ(m->sr->color, Color::White());
}

struct ScoreCase {
    int32_t score;
    float comboBonus;
    int32_t expected;
};

TEST_F(MeteoriteDamageTest, DestructionGivesComboExperienceAndTruncatedScore) {
    const ScoreCase cases[] = {{4, 1.5f, 18}, {4, 1.05f, 12}, {1, 1.f, 3}, {7, 2.6f, 54}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        gm->currentScore = 0;
        float expBefore = gm->currentExp;
        int comboBefore = player->currentCombo;
        DirectMeteorite* m = Still({0, 150}, 10, c.score);
        player->comboBonusScore = c.comboBonus;
        // No frame runs inside the loop, so effects of earlier cases are still active and only the
        // difference counts.
        int explosions = ActiveCount<O_ExplosionEffect>();
        int fragments = ActiveCount<O_Fragment>();
        m->MeteoriteDestory();
        EXPECT_EQ(gm->currentScore, c.expected);
        EXPECT_FLOAT_EQ(gm->currentExp, expBefore + static_cast<float>(c.score));
        EXPECT_EQ(player->currentCombo, comboBefore + 1);
        EXPECT_EQ(ActiveCount<O_ExplosionEffect>(), explosions + 1);
        EXPECT_EQ(ActiveCount<O_Fragment>(), fragments + 1);
        EXPECT_FALSE(m->object().activeInHierarchy());

        m->MeteoriteDestory();
        EXPECT_EQ(gm->currentScore, c.expected) << "a meteorite out of play is not destroyed again";
        EXPECT_EQ(player->currentCombo, comboBefore + 1);
    }
}

TEST_F(MeteoriteDamageTest, TwoKillingBlowsInOneStepGiveOneKill) {
    player->currentDamage = 1;
    player->currentCriticalChance = 0;
    // One hit point, so the beam's 1 damage and the big bang's 4 would each kill alone. A kill
    // counted twice would show as a combo of 2 and a score of 12 instead of 6.
    DirectMeteorite* m = Still({0, 150}, 1, 2);
    PlaceBeam({0, 150});
    Object* bang = O_BigBangEffect::instance->GetPooledObject();
    bang->transform.SetPosition({0, 150, 0});
    bang->SetActive(true);
    Frames(2);
    EXPECT_FALSE(m->object().activeInHierarchy());
    EXPECT_EQ(player->currentCombo, 1);
    EXPECT_EQ(gm->currentScore, 6);
    EXPECT_FLOAT_EQ(gm->currentExp, 2);
    EXPECT_EQ(ActiveCount<O_Fragment>(), 1);
}

TEST_F(MeteoriteDamageTest, ReachingThePlanetCostsALifeAndGivesNothing) {
    Frames(1);
    ASSERT_EQ(gm->currentLife, 5);
    // Ten units from the centre is inside the planet's radius of 20, so it touches at once without
    // having to move.
    DirectMeteorite* m = Still({0, 10}, 10, 5);
    Frames(2);
    EXPECT_FALSE(m->object().activeInHierarchy());
    EXPECT_EQ(gm->currentLife, 4);
    EXPECT_EQ(gm->currentScore, 0);
    EXPECT_FLOAT_EQ(gm->currentExp, 0);
    EXPECT_EQ(player->currentCombo, 0);
    EXPECT_EQ(ActiveCount<O_ExplosionEffect>(), 1);
    EXPECT_EQ(ActiveCount<O_Fragment>(), 0);
}

// Leaves SetUp without a Build, since the test needs its own options.
class MeteoriteDropTest : public EnemyScene {};

TEST_F(MeteoriteDropTest, CoinOnOneKillInTenAndJewelOnNineInTenThousand) {
    // Effect pools that may not grow keep thousands of kills in one frame cheap; the drops count anyway.
    Build({.manager = true, .willGrow = false, .seed = 2024});
    Frames(1);
    const int kills = 40000;
    for (int i = 0; i < kills; ++i) {
        // A value of 0 keeps score and experience out of the run. Each meteorite leaves play
        // before the next is taken, so the pool can hand out the same ones again.
        auto* m = Spawn<O_DirectMeteorite>({0, 150}, 0, 1, 0);
        m->MeteoriteDestory();
    }
    // The expected 4000 coins have a standard deviation of sqrt(40000 * 0.1 * 0.9) = 60. The fixed
    // seed makes the count repeatable, but a change in the order or number of random draws will
    // shift it.
    EXPECT_NEAR(gm->currentCoin, kills / 10, 200);   // about 3.3 standard deviations
    // 36 jewels are expected, with a standard deviation of about 6.
    EXPECT_NEAR(gm->currentJewel, kills * 9 / 10000, 16);
    EXPECT_GT(gm->currentJewel, 0);
    EXPECT_EQ(ActiveCount<O_CoinGetText>(), 2) << "the text pool is full; extra texts are skipped";
    EXPECT_EQ(player->currentCombo, kills);
}

}  // namespace
}  // namespace mw::test
