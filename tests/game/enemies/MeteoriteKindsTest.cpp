// Every kind of the registry spawns from both directors' pools as the wave notation asks, and the
// live-meteorite listing the bot plans from sees it: a kind missing a pool, a scene that does not
// build its pool, or a hook that hides it fails here.
#include "game/enemies/MeteoriteKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Player.h"
#include "game/enemies/MeteoriteBase.h"
#include "game/enemies/spawn/MapManager.h"
#include "game/enemies/spawn/SpeedMapManager.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

// The parameter chooses the director: true builds the speed mode's manager, pools and director,
// false the original mode's. Each test below therefore runs once per mode against the same
// assertions.
class EveryKind : public test::EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetQuiet(true);
        Random::Seed(5);
        Scene::BuildScope scope;
        Object& state = CreateObject("game state");
        state.SetActive(false);  // the managers only hold state here
        EnemyTemplates::PoolOptions options;
        options.speedMode = speed();
        if (speed()) {
            state.Add<SpeedModeManager>();
        } else {
            state.Add<GameManager>();
            state.Add<Player>().CheckSceneReferences(Wiring::OnMissing::StandIn);
        }
        EnemyTemplates::AddGamePools(CreateObject("pools"), options);
        // The two directors are different types, so one branch is cast to the shared base to give
        // the conditional a common pointer type.
        SpawnDirectorBase* d = speed() ? static_cast<SpawnDirectorBase*>(&CreateObject("d").Add<SpeedMapManager>())
                                       : &CreateObject("d").Add<MapManager>();
        // The first letter of each sprite name tells which list it belongs to. The spawn test
        // reads it back from the renderer to see which list the sprite came from.
        d->meteoritesS = {"s0", "s1", "s2", "s3"};
        d->meteoritesM = {"m0", "m1", "m2"};
        d->meteoritesL = {"l0", "l1"};
        director = d;
    }
    void TearDown() override {
        Log::SetQuiet(false);
        EngineFixture::TearDown();
    }
    bool speed() const { return GetParam(); }
    SpawnDirectorBase* director = nullptr;
};

TEST_P(EveryKind, SpawnsFromItsPoolAndTheBotSeesIt) {
    Frames(1);
    // Stops what the director has started by itself, so that the MakeMeteorite calls below are
    // what adds meteorites.
    director->StopAllSequences();
    for (const MeteoriteKindEntry& kind : MeteoriteKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        std::vector<MeteoriteBase*> before, after;
        LiveMeteorites(before);
        // The arguments after the kind are ring angle, speed, turn speed, hit points and reward.
        // Earlier kinds stay live, which is why the listing is compared before and after each
        // spawn.
        director->MakeMeteorite(kind.kind, 100.f, 20, 45.f, 3.f, 7);
        LiveMeteorites(after);
        ASSERT_EQ(after.size(), before.size() + 1) << "one more live meteorite in the listing";
        MeteoriteBase* m = nullptr;
        // The new meteorite is the one pointer missing from the earlier listing, so the order of
        // the listing does not matter.
        for (MeteoriteBase* a : after)
            if (std::find(before.begin(), before.end(), a) == before.end()) m = a;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->speed, 20.f);
        EXPECT_EQ(m->currentHp, speed() ? 1.f : 3.f) << "the speed mode's meteorites have one hit point";
        EXPECT_EQ(m->originalRotation, 100.f);
        EXPECT_NEAR(m->transform().position().xy().Length(), director->radius, 0.01f);
        const char list = kind.sprites == MeteoriteSprites::Small ? 's' : kind.sprites == MeteoriteSprites::Middle ? 'm' : 'l';
        ASSERT_NE(m->sr, nullptr);
        EXPECT_EQ(m->sr->sprite.front(), list) << m->sr->sprite;
        if (kind.homing) {
            // The heading is the turn away from the ring angle. At ring angle 100, a turn of 30 to
            // 149 gives a rotation of 130 to 249, which stays below 360 and needs no wrapping.
            const float heading = m->transform().rotation() - 100.f;
            EXPECT_GE(heading, static_cast<float>(kind.headingLow));
            EXPECT_LE(heading, static_cast<float>(kind.headingHigh));
        }
    }
}

// A homing meteorite sets off turned 30 to 149 degrees from its ring angle, a strong homing one
// 60 to 119, in both modes: over many spawns the headings fill the range and stay inside it.
TEST_P(EveryKind, HomingKindsSetOffWithinTheirHeadingRange) {
    Frames(1);
    director->StopAllSequences();
    struct Case {
        MeteoriteKind kind;
        float low, high;
    };
    // The limits are written out here instead of being read from the registry, so a changed range
    // in the registry fails this test.
    for (const Case& c : {Case{MeteoriteKind::Homing, 30, 149}, Case{MeteoriteKind::StrongHoming, 60, 119}}) {
        SCOPED_TRACE(std::string(KindOf(c.kind).name));
        std::vector<MeteoriteBase*> live;
        for (int i = 0; i < 300; ++i) director->MakeMeteorite(c.kind, 0.f, 20, 45.f, 3.f, 7);
        LiveMeteorites(live);
        float lowest = 360, highest = -360;
        for (MeteoriteBase* m : live) {
            // Skips anything the director sent before it was stopped; the spawns made here have
            // ring angle 0 exactly.
            if (m->originalRotation != 0.f) continue;
            float heading = m->transform().rotation();
            // Folds the rotation into -180 to 180, so a turn to the wrong side, such as 350,
            // becomes -10 and fails the lower limit.
            if (heading > 180.f) heading -= 360.f;
            lowest = std::min(lowest, heading);
            highest = std::max(highest, heading);
        }
        EXPECT_GE(lowest, c.low);
        // The lowest heading must also come within 5 degrees of the limit, 30 to 35 for the homing
        // kind, which shows that the range is filled and not merely respected.
        EXPECT_LE(lowest, c.low + 5);
        EXPECT_LE(highest, c.high);
        EXPECT_GE(highest, c.high - 5);
        // Clears this kind before the next case. Both cases use ring angle 0, so a homing
        // meteorite left at 30 would break the strong homing minimum of 60.
        for (MeteoriteBase* m : live) m->object().SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Directors, EveryKind, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Speed" : "Original");
                         });

}  // namespace
}  // namespace mw
