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
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_GiantMeteorite.h"
#include "game/enemies/pools/O_HighHomingMeteorite.h"
#include "game/enemies/pools/O_HomingMeteorite.h"
#include "game/enemies/pools/O_Lifeorite.h"
#include "game/enemies/pools/O_MiddleMeteorite.h"
#include "game/enemies/spawn/SpawnPatterns.h"

namespace mw {
namespace {

// A float as the log shows it: up to 7 significant digits, no trailing zeros.
std::string LogNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    std::string s = buf;
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

template <class Pool>
auto* Take() {
    Pool* pool = Pool::instance;
    return pool ? pool->GetPooledObject() : nullptr;
}

template <size_t N>
void PickSprite(SpriteRenderer* sr, const std::array<std::string, N>& sprites) {
    int32_t i = Random::Looks().Range(0, static_cast<int32_t>(N) - 1);
    // An empty slot keeps the template's picture rather than drawing nothing.
    const std::string& name = sprites[static_cast<size_t>(i)];
    if (sr && !name.empty()) sr->sprite = name;
}

// Hit points, speed and rewards, as every enemy meteorite takes them.
void Fill(Meteorite& m, int32_t speed, float hp, int32_t exp) {
    m.maxHp = m.currentHp = hp;
    m.originalSpeed = m.speed = static_cast<float>(speed);
    m.score = m.exp = exp;
}

// The straight kinds: placed on the ring and sent off without a turn (they pick their own heading).
template <class Pool, size_t N>
void MakeStraight(Vec3 at, float rotation, int32_t speed, float hp, int32_t exp, const std::array<std::string, N>& sprites) {
    DirectMeteorite* m = Take<Pool>();
    if (!m) return;
    m->originalRotation = rotation;
    m->transform().SetPosition(at);
    PickSprite(m->sr, sprites);
    Fill(*m, speed, hp, exp);
    m->object().SetActive(true);
}

}  // namespace

void MapManager::Awake() {
    bonusItemDelay = 10.f;
    baseDelay = 2.f;
    baseSpeed = 7;
}

void MapManager::Start() {
    currentPhase = 1;
    StartSequence(MeteoriteCircuit());
    StartSequence(BonusCircuit());
    StartSequence(ComboCircuit());
    StartSequence(ExoticLaserCircuit());
    StartSequence(BaseHpSetting());
}

bool MapManager::OnGame() { return GameManager::instance && GameManager::instance->onGame; }

int32_t MapManager::CurrentLife() { return GameManager::instance ? GameManager::instance->currentLife : 0; }

Vec3 MapManager::RingPoint(float degrees) const {
    return {radius * std::cos(degrees * radian), radius * std::sin(degrees * radian), 0};
}

int32_t MapManager::GetRotation() { return Random::Range(0, 1) == 0 ? Random::Range(30, 149) : Random::Range(210, 329); }

void MapManager::MakeDirectMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) {
    MakeStraight<O_DirectMeteorite>(RingPoint(_rotation), _rotation, _speed, _hp, _exp, meteoritesS);
}

void MapManager::MakeMiddleMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) {
    MakeStraight<O_MiddleMeteorite>(RingPoint(_rotation), _rotation, _speed, _hp, _exp, meteoritesM);
}

void MapManager::MakeGiantMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) {
    MakeStraight<O_GiantMeteorite>(RingPoint(_rotation), _rotation, _speed, _hp, _exp, meteoritesL);
}

void MapManager::MakeHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp, int32_t _exp) {
    HomingMeteorite* m = Take<O_HomingMeteorite>();
    if (!m) return;
    m->originalRotation = _rotation;
    // Turned so that its forward axis points within 60 degrees of the planet.
    m->transform().SetRotation(_rotation + static_cast<float>(Random::Range(30, 149)));
    m->transform().SetPosition(RingPoint(_rotation));
    PickSprite(m->sr, meteoritesS);
    m->rotateSpeed = _rotateSpeed;
    Fill(*m, _speed, _hp, _exp);
    m->object().SetActive(true);
}

void MapManager::MakeHighHomingMeteorite(float _rotation, int32_t _speed, float _rotateSpeed, float _hp,
                                         int32_t _exp) {
    HighHomingMeteorite* m = Take<O_HighHomingMeteorite>();
    if (!m) return;
    m->originalRotation = _rotation;
    m->transform().SetRotation(_rotation + static_cast<float>(Random::Range(60, 119)));
    m->transform().SetPosition(RingPoint(_rotation));
    PickSprite(m->sr, meteoritesS);
    m->rotateSpeed = _rotateSpeed;
    Fill(*m, _speed, _hp, _exp);
    m->object().SetActive(true);
}

void MapManager::MakeLifeorite(float _rotation, int32_t _speed) {
    Lifeorite* m = Take<O_Lifeorite>();
    if (!m) return;
    m->originalRotation = _rotation;
    m->transform().SetPosition(RingPoint(_rotation));
    m->speed = _speed;
    m->object().SetActive(true);
}

void MapManager::MakeDamageorite(float _rotation, int32_t _speed) {
    Damageorite* m = Take<O_Damageorite>();
    if (!m) return;
    m->originalRotation = _rotation;
    m->transform().SetPosition(RingPoint(_rotation));
    m->speed = _speed;
    m->object().SetActive(true);
}

void MapManager::MakeExoticLaser() {
    if (ExoticLaser* laser = Take<O_ExoticLaser>()) laser->object().SetActive(true);
}

Sequence MapManager::MeteoriteCircuit() {
    co_await Wait(1.f);
    while (!OnGame()) co_await Wait(1.f);
    while (true) {
        // After the last life no new wave starts; a revive lets them come again.
        if (CurrentLife() <= 0) {
            co_await Wait(1.f);
            continue;
        }
        int32_t phase = Random::Range(0, currentPhase - 1);
        int32_t k = Random::Range(1, SpawnPatterns::kPerPhase);
        co_await SpawnPatterns::Play(*this, SpawnPatterns::Number(phase, k));
    }
}

Sequence MapManager::BonusCircuit() {
    while (!OnGame()) co_await Wait(1.f);
    // Damage, life, damage, then again from the start.
    while (true) {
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

Sequence MapManager::ExoticLaserCircuit() {
    co_await Wait(32.f);
    while (true) {
        co_await Wait(static_cast<float>(Random::Range(16, 23)));
        MakeExoticLaser();
    }
}

Sequence MapManager::BaseHpSetting() {
    int32_t count = 0;
    baseHp = 4.f;
    Wait step(5.f);
    while (true) {
        co_await step;
        baseHp *= 1.05f + 0.01f * static_cast<float>(count / 6);
        ++count;
        Player* player = Player::instance;
        if (player && player->maxComboDelay > 1.8f) {
            player->maxComboDelay -= 0.025f;
            player->multipleMaxComboDelay = 1.f / player->maxComboDelay;
        }
        baseDelay -= 0.015f;
        if (count % 12 == 0) baseSpeed += 1;
        if (count % 16 == 0 && currentPhase <= 3) currentPhase += 1;
        Log::Write("* COUNT " + std::to_string(count) + " | PHASE " + std::to_string(currentPhase) + " *");
        Log::Write(LogNumber(player ? player->currentDamage : 0.f) + " : " + LogNumber(baseHp));
    }
}

}  // namespace mw
