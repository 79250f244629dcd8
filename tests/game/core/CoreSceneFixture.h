// The game core built as in the game scene (with the enemies' pools), on a fresh headless runtime,
// with helpers to drive fingers in world units and to place still meteorites.
#pragma once

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/TouchControl.h"
#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "scenes/game/CoreBuilder.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/EngineFixture.h"

namespace mw::test {

// What the game scene holds of the core: the core objects and every pool, no spawn director.
inline CoreBuilder::CoreObjects BuildCoreScene() {
    Scene::BuildScope scope;
    CoreBuilder::CoreObjects core = CoreBuilder::BuildCore();
    Object& pools = CreateObject("Pools");
    EnemyTemplates::PoolOptions options;
    options.lifeParent = core.lifeRow;
    EnemyTemplates::AddGamePools(pools, options);
    return core;
}

class CoreSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        core = BuildCoreScene();
        gm = core.gameManager;
        Frames(1);
    }

    Vec2 ScreenOf(Vec3 world) const { return Camera::WorldToScreen(world); }
    void Down(int finger, Vec3 world) {
        Vec2 s = ScreenOf(world);
        backend.Down(finger, s.x, s.y);
    }
    void Move(int finger, Vec3 world) {
        Vec2 s = ScreenOf(world);
        backend.Move(finger, s.x, s.y);
    }
    void Up(int finger, Vec3 world) {
        Vec2 s = ScreenOf(world);
        backend.Up(finger, s.x, s.y);
    }
    // Puts a finger on a weapon end and holds it there for a frame: the end is grabbed.
    void Grab(int finger, Object& end) {
        Down(finger, end.transform.position());
        Frames(1);
    }

    // A small meteorite standing still at `at` with plenty of hit points.
    DirectMeteorite& StillMeteorite(Vec3 at, float hp = 1000.f) {
        DirectMeteorite* m = O_DirectMeteorite::instance->GetPooledObject();
        m->object().transform.SetPosition(at);
        m->maxHp = m->currentHp = hp;
        m->speed = m->originalSpeed = 0.f;
        m->score = m->exp = 1;
        m->object().SetActive(true);
        return *m;
    }

    CoreBuilder::CoreObjects core;
    GameManager* gm = nullptr;
};

}  // namespace mw::test
