/*
 * Runs the speed mode's spawning: waves, life bonuses, single small meteorites and the enemy
 * laser, each in its own sequence. They share baseDelay, baseSpeed and currentPhase, which
 * BaseHpSetting changes as time passes, so the others pick up the new difficulty at their next
 * read.
 */
#include "game/enemies/spawn/SpeedMapManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "game/enemies/pools/O_SpdLifeorite.h"
#include "game/enemies/spawn/SpawnDirector.h"
#include "game/enemies/spawn/SpeedSpawnPatterns.h"
#include "game/modes/speed/SpeedModeManager.h"

namespace mw {

namespace {
GameManagerBase* Manager() { return SpeedModeManager::instance; }
}  // namespace

void SpeedMapManager::Awake() {
    bonusItemDelay = 10.f;
    baseDelay = 2.f;
    baseSpeed = 10;
}

void SpeedMapManager::MakeMeteorite(MeteoriteKind kind, float _rotation, int32_t _speed, float _rotateSpeed, float,
                                    int32_t) {
    // The requested hit points and reward are dropped here: every order carries 1 and 0.
    Order(kind, KindOf(kind).speed, _rotation, _speed, _rotateSpeed, 1.f, 0);
}

// Hides RingSpawner's function of the same name, so this mode's bonus comes from its own pool.
void SpeedMapManager::MakeLifeorite(float _rotation, int32_t _speed) {
    SpeedLifeorite* m = O_SpdLifeorite::instance ? O_SpdLifeorite::instance->GetPooledObject() : nullptr;
    if (!m) return;
    m->originalRotation = _rotation;
    m->transform().SetPosition(RingPoint(_rotation));
    m->speed = _speed;
    m->object().SetActive(true);
}

int32_t SpeedMapManager::DrawPattern() const {
    // Phases count from 0 here but from 1 in currentPhase. With currentPhase 2, a draw of phase 1
    // and k 3 gives pattern 1 * 5 + 3 = 8.
    int32_t phase = Random::Range(0, currentPhase - 1);
    int32_t k = Random::Range(1, SpeedSpawnPatterns::kPerPhase);
    return SpeedSpawnPatterns::Number(phase, k);
}

Sequence SpeedMapManager::MeteoriteCircuit() {
    // The pattern is drawn when each wave is asked for, so a newly opened phase counts from the
    // next wave.
    return SpawnDirector::Waves(Manager, [this] { return SpeedSpawnPatterns::Play(*this, DrawPattern()); });
}

Sequence SpeedMapManager::BonusCircuit() {
    while (!SpawnDirector::OnGame(Manager)) co_await Wait(1.f);
    while (true) {
        co_await Wait(bonusItemDelay);
        MakeLifeorite(static_cast<float>(GetRotation()), 100);
    }
}

Sequence SpeedMapManager::ComboCircuit() {
    while (true) {
        // Delay and speed are read afresh on each pass; at the starting values a meteorite leaves
        // every 2 s at speed 30.
        co_await Wait(baseDelay);
        MakeDirectMeteorite(static_cast<float>(GetRotation()), baseSpeed * 3);
    }
}

Sequence SpeedMapManager::ExoticLaserCircuit() { return SpawnDirector::Lasers(*this, 24.f); }

Sequence SpeedMapManager::BaseHpSetting() {
    int32_t count = 0;
    Wait step(5.f);
    while (true) {
        co_await step;
        ++count;
        baseDelay -= 0.015f;
        if (count % 8 == 0) baseSpeed += 1;
        // Steps last 5 s, so phase 2 opens at count 16 (80 s) and phase 3 at count 32 (160 s),
        // where the test stops further growth.
        if (count % 16 == 0 && currentPhase <= 2) currentPhase += 1;
        Log::Write("****** COUNT " + std::to_string(count) + " | PHASE " + std::to_string(currentPhase) + " ******");
    }
}

}  // namespace mw
