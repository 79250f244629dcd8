/*
 * Spawns the original mode's meteorites, bonuses and lasers from coroutines that share one
 * difficulty state: baseDelay, baseSpeed, baseHp and currentPhase. BaseHpSetting raises that state
 * every 5 s, while the wave and combo circuits read it afresh at each turn, so a harder step shows
 * from their next turn without restarting them.
 */
#include "game/enemies/spawn/MapManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Player.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_Lifeorite.h"
#include "game/enemies/spawn/SpawnDirector.h"
#include "game/enemies/spawn/SpawnPatterns.h"

namespace mw {
namespace {

// A float as the log shows it: up to 7 significant digits, no trailing zeros.
std::string LogNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    std::string s = buf;
    // From 1e7 up, %.7g switches to an exponent: 12345678 comes out as 1.234568e+07 and is logged
    // as 1.234568E+07.
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// Handed to SpawnDirector as a function, so each call reads the current instance instead of a
// pointer kept from the start.
GameManagerBase* Manager() { return GameManager::instance; }

}  // namespace

void MapManager::Awake() {
    bonusItemDelay = 10.f;
    baseDelay = 2.f;
    baseSpeed = 7;
}

void MapManager::MakeMeteorite(MeteoriteKind kind, float _rotation, int32_t _speed, float _rotateSpeed, float _hp,
                               int32_t _exp) {
    Order(kind, KindOf(kind).original, _rotation, _speed, _rotateSpeed, _hp, _exp);
}

Sequence MapManager::MeteoriteCircuit() {
    return SpawnDirector::Waves(Manager, [this] {
        // currentPhase is read per wave, so phases already unlocked stay in the draw beside the
        // newest one.
        int32_t phase = Random::Range(0, currentPhase - 1);
        int32_t k = Random::Range(1, SpawnPatterns::kPerPhase);
        return SpawnPatterns::Play(*this, SpawnPatterns::Number(phase, k));
    });
}

Sequence MapManager::BonusCircuit() {
    while (!SpawnDirector::OnGame(Manager)) co_await Wait(1.f);
    // Damage, life, damage, then again from the start.
    while (true) {
        // Across the restart two damage bonuses come in a row; with the 10 s delay, a 30 s round
        // holds two damage and one life.
        co_await Wait(bonusItemDelay);
        MakeDamageorite(static_cast<float>(GetRotation()), 100);
        co_await Wait(bonusItemDelay);
        MakeLifeorite(static_cast<float>(GetRotation()), 100);
        co_await Wait(bonusItemDelay);
        MakeDamageorite(static_cast<float>(GetRotation()), 100);
    }
}

Sequence MapManager::ComboCircuit() {
    while (true) {
        co_await Wait(baseDelay);
        MakeDirectMeteorite(static_cast<float>(GetRotation()), baseSpeed * 3, baseHp, 3);
    }
}

Sequence MapManager::ExoticLaserCircuit() { return SpawnDirector::Lasers(*this, 32.f); }

Sequence MapManager::BaseHpSetting() {
    int32_t count = 0;
    baseHp = 4.f;
    Wait step(5.f);
    while (true) {
        co_await step;
        // The integer division lifts the growth rate every six steps: the first six multiply by
        // 1.05 (4 becomes 4.2), the next six by 1.06.
        baseHp *= 1.05f + 0.01f * static_cast<float>(count / 6);
        ++count;
        Player* player = Player::instance;
        if (player && player->maxComboDelay > 1.8f) {
            player->maxComboDelay -= 0.025f;
            // Holds the reciprocal of maxComboDelay, so both must change together.
            player->multipleMaxComboDelay = 1.f / player->maxComboDelay;
        }
        baseDelay -= 0.015f;
        if (count % 12 == 0) baseSpeed += 1;
        // One phase per 80 s; the test stops the rise once currentPhase reaches 4.
        if (count % 16 == 0 && currentPhase <= 3) currentPhase += 1;
        Log::Write("* COUNT " + std::to_string(count) + " | PHASE " + std::to_string(currentPhase) + " *");
        Log::Write(LogNumber(player ? player->currentDamage : 0.f) + " : " + LogNumber(baseHp));
    }
}

}  // namespace mw
