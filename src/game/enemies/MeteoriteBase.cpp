/*
 * Turns trigger contacts, told apart by the other object's tag, into damage, slowdowns or a crash
 * on the planet. Damage is taken from currentHp and then goes through AfterHit, which calls the
 * mode's MeteoriteDestory or HpChanged. The object's active state doubles as the mark of being in
 * play: the contact handlers for entering and staying test it first, and both a kill and a crash
 * end by clearing it.
 */
#include "game/enemies/MeteoriteBase.h"

#include <string>

#include "engine/Log.h"
#include "engine/OnceFlag.h"
#include "engine/Saturating.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AttackStats.h"
#include "game/core/GameManagerBase.h"
#include "game/core/Planet.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_CoinGetText.h"
#include "game/enemies/pools/O_CoreBreakEffect.h"
#include "game/enemies/pools/O_CriticalEffect.h"
#include "game/enemies/pools/O_ExplosionEffect.h"
#include "game/enemies/pools/O_Fragment.h"
#include "game/enemies/pools/O_HitEffect.h"
#include "game/enemies/pools/O_JewelGetText.h"
#include "game/enemies/pools/O_ShockwaveEffect.h"
#include "game/enemies/pools/O_ThreeCushion.h"
#include "game/enemies/pools/O_threeCushionHitEffect.h"
#include "game/skills/Subweapon.h"

namespace mw {

using EnemyEffects::RandomTurn;
using EnemyEffects::Shake;
using EnemyEffects::Show;
using EnemyEffects::Take;

namespace {
constexpr Color kFrozen{0, 1, 1, 1};
}  // namespace

// The flag is static, so all meteorites share a single warning instead of logging on each hit.
const AttackStats* MeteoriteBase::CheckedStats() const {
    const AttackStats* s = Stats();
    static OnceFlag warned;
    if (!s && warned.First()) Log::Write("Meteorite: no player in the scene; hits deal no damage");
    return s;
}

float MeteoriteBase::UnitDamage() const {
    const AttackStats* s = CheckedStats();
    return s ? s->currentDamage : 0.f;
}

void MeteoriteBase::ActivationBase() {
    if (sr) sr->color = Color::White();
}

void MeteoriteBase::OnEnable() { ActivationBase(); }

void MeteoriteBase::Start() {
    // The beam's own instance when there is one: a search by tag walks every object of the scene,
    // and late in a game the pools make new copies every frame.
    if (WeaponEffect* beam = WeaponEffect::instance) weaponEffect = &beam->transform();
    else if (Object* tagged = Scene::Live().FindWithTag("Weapon")) weaponEffect = &tagged->transform;
}

// An override has to call this one, or the two hit timers stop counting down and keep blocking
// hits.
void MeteoriteBase::Update() {
    if (hitPhase > 0) hitPhase -= Time::deltaTime;
    if (subHitPhase > 0) subHitPhase -= Time::deltaTime;
    // Without this, every meteorite that passes the switched-off planet would fly on for ever
    // and the pools would grow by one copy a frame in a long game.
    if (transform().position().xy().SqrLength() > leaveDistance * leaveDistance) object().SetActive(false);
}

Vec3 MeteoriteBase::TowardsBeam() const {
    Vec3 here = transform().position();
    if (!weaponEffect) return here;
    Vec2 towards = (weaponEffect->position().xy() - here.xy()).Normalized();
    return here + Vec3(towards * 8.f, 0);
}

void MeteoriteBase::OnTriggerStay2D(Collider2D& other) {
    if (!object().activeInHierarchy()) return;
    const std::string& tag = other.object().tag;
    if (tag == "Weapon" && hitPhase <= 0) {
        BeamHit();
    } else if (tag == "Blackhole") {
        TakeDamage(UnitDamage());
    } else if (tag == "Subweapon" && subHitPhase <= 0) {
        subHitPhase = subHitTime;
        TakeDamage(Subweapon::instance ? Subweapon::instance->currentDamage : 0.f);
    }
}

// Handles one beam hit. The damage is subtracted directly, and AfterHit comes last because it may
// switch the meteorite off, after the effects have been placed.
void MeteoriteBase::BeamHit() {
    const AttackStats* p = CheckedStats();
    if (!p) return;
    hitPhase = hitTime;
    // Shows the hit effect on every second hit: the count goes from 0 to 2 and down to 1, the next
    // hit brings it to 0, and the one after that shows it again.
    if (hitCount == 0) {
        Show(Take<O_HitEffect>(), TowardsBeam());
        hitCount += 2;
    }
    hitCount -= 1;
    if (Random::Chance(p->currentCriticalChance)) {
        currentHp -= DamageCalculate(true);
        Shake(0.2f, 1.f);
        Show(Take<O_CriticalEffect>(), TowardsBeam(), RandomTurn(45.f, 4));
    } else {
        currentHp -= DamageCalculate(false);
    }
    // A killing hit still rolls both: the effects appear at the dying meteorite.
    if (Random::Chance(p->currentShockwaveChance)) ShockwaveEffect();
    if (Random::Chance(p->currentThreeCushionChance)) ThreeCushionEffect();
    AfterHit();
}

// Multiplies base damage by the beam's length, overheat and critical factors. With damage 10,
// magnification 1.5 and lengthConst 0.5, a width of 2 gives 20, a width of 4 gives 15, and a width
// of 6 or more stays at 10.
float MeteoriteBase::DamageCalculate(bool _onCritical) {
    const AttackStats* p = CheckedStats();
    if (!p) return 0.f;
    damaged = p->currentDamage;
    if (WeaponEffect* w = WeaponEffect::instance) {
        if (w->activeLengthDamage) {
            if (w->effectWidth < 3) damaged *= w->currentLengthMagnification + w->lengthConst;
            else if (w->effectWidth < 6) damaged *= w->currentLengthMagnification;
        }
        if (w->onOverheat) damaged *= w->currentOverheatMagnification;
    }
    if (_onCritical) damaged *= p->currentCriticalDamage;
    if (Random::Chance(p->currentCoreBreakChance)) {
        // A core break replaces the product, so the factors above no longer count.
        damaged = maxHp;
        Shake(0.2f, 3.f);
        Show(Take<O_CoreBreakEffect>(), transform().position(), RandomTurn(90.f, 4));
    }
    return damaged;
}

void MeteoriteBase::TakeDamage(float damage) {
    currentHp -= damage;
    AfterHit();
}

void MeteoriteBase::AfterHit() {
    // Exactly zero hit points counts as destroyed.
    if (currentHp <= 0) MeteoriteDestory();
    else HpChanged();
}

void MeteoriteBase::OnTriggerEnter2D(Collider2D& other) {
    if (!object().activeInHierarchy()) return;
    const std::string& tag = other.object().tag;
    if (tag == "BigBang") {
        TakeDamage(4.f * UnitDamage());
    } else if (tag == "PlanetLaser") {
        // Written out rather than using TakeDamage so that the effect is placed before AfterHit
        // can end the meteorite.
        currentHp -= 4.f * UnitDamage();
        ThreeCushionHitEffect();
        AfterHit();
    } else if (tag == "Shockwave") {
        TakeDamage(0.5f * UnitDamage());
    } else if (tag == "Blackhole") {
        // Halves an unchanged speed and nothing else, so a frozen meteorite is not sped up from a
        // tenth to a half.
        if (speed == originalSpeed) speed = 0.5f * originalSpeed;
    } else if (tag == "Freeze") {
        StartSequence(FreezeOn());
    } else if (tag == "ThreeCushion") {
        TakeDamage(4.f * UnitDamage());
    } else if (tag == "Planet") {
        // A crash skips DropAndLeave, so it gives neither fragments nor loot. The manager is told
        // even when there is no planet instance.
        ExplosionEffect();
        if (Planet* planet = Planet::instance) planet->PlanetCrash();
        ++crashedCount;
        if (GameManagerBase* gm = Manager()) gm->Crashed(1);
        object().SetActive(false);
    }
}

void MeteoriteBase::OnTriggerExit2D(Collider2D& other) {
    // The 0.4 limit lies between the two slowdowns. From 40, a black hole gives 20, which is
    // restored on leaving, while a freeze gives 4, which stays until FreezeOn ends.
    if (other.object().tag == "Blackhole" && speed > 0.4f * originalSpeed) speed = originalSpeed;
}

Sequence MeteoriteBase::FreezeOn() {
    speed = 0.1f * originalSpeed;
    if (sr) sr->color = kFrozen;
    co_await Wait(5.f);
    speed = originalSpeed;
    if (sr) sr->color = Color::White();
}

// Switching off comes last; it is what makes a second MeteoriteDestory call in the original mode
// return early.
void MeteoriteBase::DropAndLeave() {
    GameManagerBase* gm = Manager();
    Vec3 here = transform().position();
    Show(Take<O_Fragment>(), here);
    if (DropsLoot()) DropLoot(gm, here);
    object().SetActive(false);
}

void MeteoriteBase::DropLoot(GameManagerBase* gm, Vec3 here) {
    if (Random::Range(0, 9) == 0) {
        Show(Take<O_CoinGetText>(), here);
        if (gm) gm->currentCoin = SaturatingAdd(gm->currentCoin, 1);
    } else if (Random::Range(0, 999) == 0) {
        Show(Take<O_JewelGetText>(), here);
        if (gm) gm->currentJewel = SaturatingAdd(gm->currentJewel, 1);
    }
}

void MeteoriteBase::ExplosionEffect() {
    Show(Take<O_ExplosionEffect>(), transform().position(), RandomTurn(90.f, 4));
}

void MeteoriteBase::ShockwaveEffect() {
    Show(Take<O_ShockwaveEffect>(), transform().position(), RandomTurn(90.f, 4));
}

void MeteoriteBase::ThreeCushionEffect() {
    ThreeCushion* sphere = Take<O_ThreeCushion>();
    // The count is set before activation, since a reused sphere may still hold an older value.
    if (sphere) sphere->count = 3;
    Show(sphere ? &sphere->object() : nullptr, transform().position());
}

void MeteoriteBase::ThreeCushionHitEffect() { Show(Take<O_threeCushionHitEffect>(), transform().position()); }

}  // namespace mw
