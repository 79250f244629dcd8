// The speed mode's spawn director in a fixture scene with the speed pools: its difficulty line, the
// phase draw, one-hit spawns and the life bonus.
#include "game/enemies/spawn/SpeedMapManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/ExoticLaser.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/enemies/MeteoriteKinds.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_SpdDirectMeteorite.h"
#include "game/enemies/pools/O_SpdGiantMeteorite.h"
#include "game/enemies/pools/O_SpdHighHomingMeteorite.h"
#include "game/enemies/pools/O_SpdHomingMeteorite.h"
#include "game/enemies/pools/O_SpdLifeorite.h"
#include "game/enemies/pools/O_SpdMiddleMeteorite.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

class SpeedMapManagerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetQuiet(true);  // the difficulty line every 5 s; captures still see it
    }
    void TearDown() override {
        Log::SetQuiet(false);
        EngineFixture::TearDown();
    }
    // The director, optionally with the speed pools, and the speed manager as a plain state holder
    // (its object stays inactive, so only its fields take part).
    void Build(bool pools) {
        Random::Seed(11);
        Scene::BuildScope scope;
        Object& state = CreateObject("game state");
        state.SetActive(false);
        game = &state.Add<SpeedModeManager>();
        if (pools) {
            EnemyTemplates::PoolOptions options;
            options.speedMode = true;
            EnemyTemplates::AddGamePools(CreateObject("pools"), options);
        }
        director = &CreateObject("SpeedMapManager").Add<SpeedMapManager>();
        director->meteoritesS = {"s0", "s1", "s2", "s3"};
        director->meteoritesM = {"m0", "m1", "m2"};
        director->meteoritesL = {"l0", "l1"};
    }

    // Both pointers are set by Build and refer to components of scene objects, so a test must call
    // Build before using them.
    SpeedModeManager* game = nullptr;
    SpeedMapManager* director = nullptr;
};

TEST_F(SpeedMapManagerTest, DifficultyShortensTheDelayRaisesTheSpeedAndOpensPhases) {
    Build(false);
    LogCapture log;
    Frames(1);
    EXPECT_EQ(director->baseDelay, 2.f);
    EXPECT_EQ(director->baseSpeed, 10);
    EXPECT_EQ(director->currentPhase, 1);
    struct Row {
        int count;
        int32_t baseSpeed, currentPhase;
    };
    // Speed one more every 8 counts (40 s), a phase every 16 (80 s) up to 3.
    const Row rows[] = {{1, 10, 1}, {7, 10, 1}, {8, 11, 1}, {15, 11, 1}, {16, 12, 2},
                        {31, 13, 2}, {32, 14, 3}, {48, 16, 3}, {64, 18, 3}};
    double start = Time::time;
    float delay = 2.f;
    int counted = 0;
    for (const Row& r : rows) {
        // Waits until an absolute time counted from the start, so rounding in earlier waits does
        // not add up. The extra 0.05 s is three frames past the tick: count 8 is checked at 40.05
        // s.
        Seconds(start + 5.0 * r.count + 0.05 - Time::time);
        // Carries on from the previous row, subtracting once per count. Repeating the director's
        // own steps gives the same rounding, which is what allows the exact comparison below.
        for (; counted < r.count; ++counted) delay -= 0.015f;  // the same 32-bit steps
        SCOPED_TRACE("count " + std::to_string(r.count));
        EXPECT_EQ(director->baseDelay, delay);
        // The speed is 10 plus the count divided by 8 in whole numbers: 31 gives 13 and 32 gives
        // 14.
        EXPECT_EQ(director->baseSpeed, r.baseSpeed);
        // The phase is 1 plus the count divided by 16, held at 3: count 48 would give 4 without
        // the limit.
        EXPECT_EQ(director->currentPhase, r.currentPhase);
        EXPECT_EQ(log.lines().back(), "****** COUNT " + std::to_string(r.count) + " | PHASE " +
                                          std::to_string(r.currentPhase) + " ******");
    }
    EXPECT_EQ(log.Count("****** COUNT "), 64) << "one line every 5 s, nothing else";
    // Replacing the repeated subtraction with a single multiplication would change the rounding,
    // and this line would catch it.
    EXPECT_NE(director->baseDelay, 2.f - 64 * 0.015f) << "single precision, not the exact value";
}

TEST_F(SpeedMapManagerTest, PhaseDrawOpensOnlyWhatTheDifficultyOpened) {
    Build(false);
    for (int32_t phase : {1, 2, 3}) {
        // Sets the phase directly, so the draw is tested without playing through the 80 s steps.
        director->currentPhase = phase;
        std::map<int32_t, int> drawn;
        // Groups the patterns in fives: 1 to 5 fall under key 0, 6 to 10 under 1 and 11 to 15
        // under 2.
        for (int i = 0; i < 3000; ++i) drawn[(director->DrawPattern() - 1) / 5] += 1;
        SCOPED_TRACE("open phases " + std::to_string(phase));
        EXPECT_EQ(static_cast<int32_t>(drawn.size()), phase);
        // The open phases must share the draws evenly: 3000, 1500 or 1000 each. The tolerance of
        // 150 is more than five standard deviations of an even draw.
        for (auto [p, n] : drawn) EXPECT_NEAR(n, 3000 / phase, 150) << "phase " << p;
    }
    std::set<int32_t> early;
    director->currentPhase = 1;
    for (int i = 0; i < 500; ++i) early.insert(director->DrawPattern());
    EXPECT_EQ(early, (std::set<int32_t>{1, 2, 3, 4, 5})) << "the first 80 s play patterns 1 to 5 only";
}

TEST_F(SpeedMapManagerTest, EverySpawnHasOneHitPointAtTheAskedSpeed) {
    Build(true);
    Frames(1);
    // Keeps the director's own waves out, since the check below expects exactly one live meteorite
    // in each pool.
    director->StopAllSequences();
    // The patterns' view asks for hit points and rewards; the speed director gives one and none.
    WaveSpawner& asPatterns = *director;
    // Every call asks for 500 hit points, which must come out as 1. Angles and speeds differ from
    // call to call, so a spawn taken from the wrong pool shows up.
    asPatterns.MakeMeteorite(MeteoriteKind::Small, 40, 80, 0, 500.f, 9);
    asPatterns.MakeMeteorite(MeteoriteKind::Middle, 60, 30, 0, 500.f, 9);
    asPatterns.MakeMeteorite(MeteoriteKind::Giant, 220, 60, 0, 500.f, 9);
    asPatterns.MakeMeteorite(MeteoriteKind::Homing, 100, 70, 100, 500.f, 9);
    asPatterns.MakeMeteorite(MeteoriteKind::StrongHoming, 250, 10, 0, 500.f, 9);
    const float radius = director->radius;
    // The pools are unrelated types with the same pooledObjects member, so the check is a generic
    // lambda.
    auto check = [radius](auto* pool, float rotation, float speed) {
        // On failure this leaves only the lambda, so the remaining pools are still checked.
        ASSERT_NE(pool, nullptr);
        int live = 0;
        for (auto* m : pool->pooledObjects) {
            // The pool also holds inactive copies, which say nothing about this spawn.
            if (!m->object().activeInHierarchy()) continue;
            ++live;
            EXPECT_EQ(m->maxHp, 1.f);
            EXPECT_EQ(m->currentHp, 1.f);
            EXPECT_EQ(m->speed, speed);
            EXPECT_EQ(m->originalSpeed, speed);
            EXPECT_EQ(m->originalRotation, rotation);
            EXPECT_NEAR(m->transform().position().xy().Length(), radius, 0.01f);
        }
        EXPECT_EQ(live, 1);
    };
    // The order matches the spawns above; the small kind comes from the direct meteorite pool.
    check(O_SpdDirectMeteorite::instance, 40, 80);
    check(O_SpdMiddleMeteorite::instance, 60, 30);
    check(O_SpdGiantMeteorite::instance, 220, 60);
    check(O_SpdHomingMeteorite::instance, 100, 70);
    check(O_SpdHighHomingMeteorite::instance, 250, 10);
}

TEST_F(SpeedMapManagerTest, ALifeBonusEveryTenSecondsAtSpeedOneHundred) {
    Build(true);
    // The bonus counts its ten seconds from the start of the game, so the game must be running
    // before the clock is read.
    game->onGame = true;
    Frames(1);
    const double start = Time::time;
    std::vector<double> arrivals;
    // Holds the bonuses that were live in the last frame looked at, so each one is counted when it
    // appears and not again on every frame it stays.
    std::set<const SpeedLifeorite*> live;
    // 45 s has room for arrivals at 10, 20, 30 and 40 s, while a fifth would come at 50.
    while (Time::time < start + 45) {
        Frames(1);
        for (SpeedLifeorite* b : O_SpdLifeorite::instance->pooledObjects) {
            bool on = b->object().activeInHierarchy();
            if (on && !live.count(b)) {
                arrivals.push_back(Time::time - start);
                EXPECT_EQ(b->speed, 100);
                live.insert(b);
            } else if (!on) {
                // Forgets a bonus once it is inactive, so the same pooled copy counts as a new
                // arrival when it is reused.
                live.erase(b);
            }
        }
    }
    ASSERT_EQ(arrivals.size(), 4u);
    for (size_t i = 0; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i], 10.0 * (i + 1), 2.0 / 60);
}

// Each circuit alone, from the first frame: what a player sees it send and when.
TEST_F(SpeedMapManagerTest, EachCircuitSendsWhatItShouldWhenItShould) {
    Build(true);
    Frames(1);
    // The first spawn of the circuit: seconds after it started, and what came.
    struct First {
        // Stays at -1 until something comes, which also keeps the loop in run going. If nothing
        // comes in time, the lower time limits below fail.
        double at = -1;
        std::vector<MeteoriteBase*> meteorites;
        bool laser = false, lifeBonus = false;
    };
    // Runs one circuit alone until its first spawn or until the given seconds have passed. The
    // game counts as started from playFrom seconds on; 0 means from the beginning.
    auto run = [&](Sequence circuit, double seconds, double playFrom) {
        // Sequences stop before the scene is cleared, so none can spawn again afterwards. Anything
        // left live from an earlier run would be taken for this circuit's first spawn.
        director->StopAllSequences();
        std::vector<MeteoriteBase*> left;
        LiveMeteorites(left);
        for (MeteoriteBase* m : left) m->object().SetActive(false);
        for (ExoticLaser* l : O_ExoticLaser::instance->pooledObjects) l->object().SetActive(false);
        for (SpeedLifeorite* b : O_SpdLifeorite::instance->pooledObjects) b->object().SetActive(false);
        game->onGame = playFrom <= 0;
        const double start = Time::time;
        director->StartSequence(std::move(circuit));
        First first;
        while (Time::time < start + seconds && first.at < 0) {
            Frames(1);
            // Set after the frame has run, so the circuit sees the started game from the next
            // frame on.
            if (!game->onGame && Time::time >= start + playFrom) game->onGame = true;
            LiveMeteorites(first.meteorites);
            // Or-ing over the pool makes one active laser enough, whatever the copies after it
            // report.
            for (ExoticLaser* l : O_ExoticLaser::instance->pooledObjects) first.laser |= l->object().activeInHierarchy();
            for (SpeedLifeorite* b : O_SpdLifeorite::instance->pooledObjects)
                first.lifeBonus |= b->object().activeInHierarchy();
            if (!first.meteorites.empty() || first.laser || first.lifeBonus) first.at = Time::time - start;
        }
        director->StopAllSequences();
        return first;
    };
    {
        SCOPED_TRACE("waves: the first pattern comes within its first seconds of play");
        const First f = run(director->MeteoriteCircuit(), 20, 0);
        EXPECT_GE(f.at, 1.0);
        EXPECT_LE(f.at, 5.0);
    }
    {
        SCOPED_TRACE("the combo trickle: a small meteorite at three times the base speed, one delay in");
        const First f = run(director->ComboCircuit(), 10, 0);
        ASSERT_EQ(f.meteorites.size(), 1u);
        // Compared with the director's current base speed instead of a fixed number; a base of 10
        // gives 30.
        EXPECT_EQ(f.meteorites[0]->speed, static_cast<float>(3 * director->baseSpeed));
        EXPECT_NEAR(f.at, director->baseDelay, 2.0 / 60);
    }
    {
        SCOPED_TRACE("the enemy laser: the first 24 s plus 16 to 23 s in");
        const First f = run(director->ExoticLaserCircuit(), 60, 0);
        EXPECT_TRUE(f.laser);
        // 24 plus 16 is 40 and 24 plus 23 is 47; the upper limit adds two frames for the step in
        // which the laser is noticed.
        EXPECT_GE(f.at, 40.0);
        EXPECT_LE(f.at, 47.0 + 2.0 / 60);
    }
    {
        SCOPED_TRACE("the life bonus: ten seconds after the game has started, not before");
        // The game starts 5 s into the run, so the bonus is due at 15 s. A circuit that counted
        // from its own start would send it at 10 s and fail the lower limit.
        const First f = run(director->BonusCircuit(), 30, 5);
        EXPECT_TRUE(f.lifeBonus);
        EXPECT_GE(f.at, 15.0);
        EXPECT_LE(f.at, 16.0 + 2.0 / 60);
    }
}

}  // namespace
}  // namespace mw
