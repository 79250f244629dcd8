// What the two bonus meteorites share: a straight crossing of the field with sparkles, and
// destruction without reward when the beam touches them.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace mw {

class Rigidbody2D;

class BonusMeteorite : public Component {
public:
    static constexpr float radian = 0.017453292f;
    static constexpr float firstDelay = 0.1f;   // scaled seconds before it moves
    static constexpr float effectDelay = 0.2f;  // scaled seconds between two sparkles
    static constexpr float lifeTime = 16.f;     // scaled seconds of flight before it leaves

    float originalRotation = 0.f;  // degrees, spawn angle on the ring
    int32_t speed = 0;             // world units per second
    Rigidbody2D* rb = nullptr;     // scene

    void OnEnable() override;
    void OnTriggerStay2D(Collider2D& other) override;

    Sequence MeteoriteMoving();
    Sequence EffectOn();
    // Destroyed by the beam: fragments, no reward. Does nothing once out of play.
    void MeteoriteDestory();
    void OnGetItemEffect();

    Vec3 direction() const { return direction_; }

protected:
    // Whether it is still in play (pick-ups and destruction happen once).
    bool InPlay() const;
    // Places an object from a pool at this meteorite and activates it.
    void PlaceHere(Object* effect) const;

private:
    Vec3 direction_;
};

}  // namespace mw
