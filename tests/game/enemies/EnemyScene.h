// A small game scene for the enemy tests: every enemy pool, the player, the planet, a beam that
// the test places by hand, the beam's damage factors and (optionally) the game manager; in the
// speed mode its pools, player and manager instead.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/core/GameManager.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/WeaponEffect.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/modes/speed/SpeedPlayer.h"
#include "scenes/game/EnemyTemplates.h"
#include "support/EngineFixture.h"

namespace mw::test {

class EnemyScene : public EngineFixture {
protected:
    static constexpr Vec3 kParked{95226, 95226, 0};
    static constexpr float kPlanetRadius = 20.f;

    struct Options {
        bool manager = true;
        bool willGrow = true;
        uint64_t seed = 7;
        bool speedMode = false;
    };

    void Build(Options o) {
        Random::Seed(o.seed);
        Scene::BuildScope scope;
        Object& pools = CreateObject("Pools");
        EnemyTemplates::PoolOptions po;
        po.willGrow = o.willGrow;
        po.speedMode = o.speedMode;
        EnemyTemplates::AddGamePools(pools, po);

        if (o.speedMode) {
            speedPlayer = &CreateObject("SpeedPlayer").Add<SpeedPlayer>();
        } else {
            player = &CreateObject("Player").Add<Player>();
            player->CheckSceneReferences(Wiring::OnMissing::StandIn);  // no rings or HUD here
        }

        Object& p = CreateObject("Planet");
        p.tag = "Planet";
        planetCollider = &p.Add<CircleCollider2D>(kPlanetRadius);
        planet = &p.Add<Planet>();

        // The beam: 64 long and 4 thick at scale 1, placed by the tests; parked to start with.
        beam = &CreateObject("Beam");
        beam->tag = "Weapon";
        beam->Add<BoxCollider2D>(Vec2{64, 4});
        beam->transform.localPosition = kParked;
        // The beam's damage factors, on an object of their own so nothing moves the test beam.
        weapon = &CreateObject("WeaponFactors").Add<WeaponEffect>();

        if (o.manager && o.speedMode) {
            speedGm = &CreateObject("SpeedModeManager").Add<SpeedModeManager>();
            speedGm->planetCollider = planetCollider;
            speedGm->planet = &p;
            speedGm->CheckSceneReferences(Wiring::OnMissing::StandIn);  // no HUD or weapons here
        } else if (o.manager) {
            gm = &CreateObject("GameManager").Add<GameManager>();
            gm->planetCollider = planetCollider;
            gm->planet = &p;
            gm->CheckSceneReferences(Wiring::OnMissing::StandIn);  // no HUD, weapons or skills here
        }
    }
    void Build() { Build(Options{}); }

    // Puts the beam across the point, turned by `degrees`, `length` units long.
    void PlaceBeam(Vec2 at, float degrees = 0.f, float length = 64.f) {
        beam->transform.localPosition = {at.x, at.y, 0};
        beam->transform.localRotation = degrees;
        beam->transform.localScale = {length / 64.f, 1, 1};
    }
    void ParkBeam() { beam->transform.localPosition = kParked; }

    // An object with a circular trigger and a tag, for the skill objects meteorites react to.
    Object& Trigger(const char* tag, Vec2 at, float radius) {
        Scene::BuildScope scope;
        Object& o = CreateObject(tag);
        o.tag = tag;
        o.transform.localPosition = {at.x, at.y, 0};
        o.Add<CircleCollider2D>(radius);
        return o;
    }

    // Takes a meteorite from its pool and sets it up as the spawner does, then activates it.
    template <class Pool>
    auto* Spawn(Vec2 at, float speed, float hp, int32_t value = 1, float rotation = 0.f) {
        auto* m = Pool::instance->GetPooledObject();
        m->transform().SetPosition({at.x, at.y, 0});
        m->transform().SetRotation(rotation);
        m->originalRotation = std::atan2(at.y, at.x) * 57.29578f;
        m->maxHp = m->currentHp = hp;
        m->originalSpeed = m->speed = speed;
        if constexpr (requires { m->score; }) m->score = m->exp = value;
        m->object().SetActive(true);
        return m;
    }

    template <class Pool>
    static int ActiveCount() {
        int n = 0;
        for (auto* o : Pool::instance->pooledObjects)
            if (o->activeInHierarchy()) ++n;
        return n;
    }

    Player* player = nullptr;
    Planet* planet = nullptr;
    CircleCollider2D* planetCollider = nullptr;
    Object* beam = nullptr;
    WeaponEffect* weapon = nullptr;
    GameManager* gm = nullptr;
    SpeedPlayer* speedPlayer = nullptr;
    SpeedModeManager* speedGm = nullptr;
};

}  // namespace mw::test
