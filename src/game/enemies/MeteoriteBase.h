// What the meteorites of every mode share: hit points, the beam's and the skill objects' damage,
// the effects they place, freezing and black-hole slowdowns, and a lost life when one reaches the
// planet. Each mode's meteorite says whose statistics it reads, which manager it reports to and
// what a destruction gives; movement is left to the movers.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace mw {

class GameManagerBase;
class Object;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
struct AttackStats;

class MeteoriteBase : public Component {
public:
    static constexpr float radian = 0.017453292f;
    // Run totals for the headless result line: meteorites destroyed and meteorites that reached
    // the planet since the game scene was built.
    static inline int32_t destroyedCount = 0;
    static inline int32_t crashedCount = 0;
    // World units from the origin beyond which a meteorite has left the field for good (it flew
    // through the planet after a game over) and goes back to its pool without reward.
    static constexpr float leaveDistance = 480.f;

    SpriteRenderer* sr = nullptr;   // scene
    // The hit timers. The countdowns run once a frame (Update) while hits land on fixed steps
    // (OnTriggerStay2D), so an interval becomes whole frames, rounded up: 0.05 s gives a hit every
    // third frame at 60 frames a second, any interval below a frame one hit a frame, and a frame
    // without a fixed step holds a due hit back by one. The game has always played so; moving the
    // countdowns to the fixed step would change every seed's game.
    float hitTime = 0.05f;          // scaled seconds between two beam hits; the template may override
    float hitPhase = 0.f;           // scaled seconds left before the beam may hit again
    float subHitTime = 0.05f;       // scaled seconds between two sub-weapon hits
    float subHitPhase = 0.f;
    float originalRotation = 0.f;   // degrees, the spawn point's angle on the ring
    float originalSpeed = 0.f;      // world units per second, given at spawn
    float speed = 0.f;              // world units per second, read by the movers
    Rigidbody2D* rb = nullptr;      // scene
    Transform* weaponEffect = nullptr;  // the beam, found on the first frame
    float maxHp = 0.f;
    float currentHp = 0.f;
    static constexpr float firstDelay = 0.1f;  // scaled seconds the straight movers wait at spawn

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay2D(Collider2D& other) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    // Damage of one beam hit (may roll a core break, which deals `maxHp`).
    float DamageCalculate(bool _onCritical);
    // Destroys the meteorite with its mode's rewards; does nothing when the meteorite is no longer
    // in play, so two killing blows in one step count once.
    virtual void MeteoriteDestory() = 0;
    void ExplosionEffect();
    void ShockwaveEffect();
    void ThreeCushionEffect();
    void ThreeCushionHitEffect();
    Sequence FreezeOn();

protected:
    // The live statistics of this mode's player, or null when the scene has none.
    virtual const AttackStats* Stats() const = 0;
    // This mode's game manager, or null.
    virtual GameManagerBase* Manager() const = 0;
    // Whether a kill may drop a coin or a jewel (none in the tutorial).
    virtual bool DropsLoot() const { return true; }
    // What every kind runs first on activation: a white sprite (the original mode adds its bar).
    virtual void ActivationBase();
    // Takes `damage` off and destroys the meteorite when nothing is left.
    void TakeDamage(float damage);
    // After a hit it survived: the original mode redraws its hit-point bar here, where the damage
    // is applied, instead of watching the hit points every frame.
    virtual void HpChanged() {}
    // Destroys the meteorite if the hit left nothing, else tells HpChanged.
    void AfterHit();
    // The end every destruction shares: fragments, then where loot drops a coin (one in ten) or
    // else a jewel (one in a thousand) for the manager, then back to the pool.
    void DropAndLeave();

private:
    void BeamHit();
    // Now and then a coin, rarely a jewel, shown at `here` and added to the manager's takings.
    void DropLoot(GameManagerBase* gm, Vec3 here);
    const AttackStats* CheckedStats() const;
    float UnitDamage() const;
    // The meteorite's position moved 8 units towards the beam.
    Vec3 TowardsBeam() const;

    int32_t hitCount = 0;
    float damaged = 0.f;
};

}  // namespace mw
