// The speed mode's core built as in its scene (with the speed pools), on a fresh headless runtime;
// no spawn director unless a test adds one.
#pragma once

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "scenes/game/CoreBuilder.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/EngineFixture.h"

namespace mw::test {

class SpeedSceneFixture : public EngineFixture {
protected:
    // Seconds of game time from the first frame to the end of the countdown (its waits as
    // written; each ends on a frame, so a little more).
    static constexpr double kCountdown = 8 * 0.04 + 0.9 + 0.05 + 16 * 0.08;

    void SetUp() override {
        EngineFixture::SetUp();
        {
            Scene::BuildScope scope;
            core = CoreBuilder::BuildSpeedCore();
            EnemyTemplates::PoolOptions options;
            options.lifeParent = core.lifeRow;
            options.speedMode = true;
            EnemyTemplates::AddGamePools(CreateObject("Pools"), options);
        }
        gm = core.speedModeManager;
        Frames(1);
        start = Time::time;
    }

    CoreBuilder::CoreObjects core;
    SpeedModeManager* gm = nullptr;
    double start = 0;  // game time of the first frame
};

}  // namespace mw::test
