// The three-cushion sphere: a homing body that flies at the meteorite nearest to it, speeding up,
// and after each touch turns to the next one; it hides after three touches or when nothing is near.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace mw {

class AudioSource;
class Object;
class Rigidbody2D;

class ThreeCushion : public Component {
public:
    static constexpr float searchRadius = 256.f;  // world units
    static constexpr float startSpeed = 30.f, topSpeed = 400.f;  // world units per second
    static constexpr float startRotateSpeed = 50.f;              // degrees per second at full deflection

    uint32_t meteoriteLayer = 0;            // layer mask, scene
    AudioSource* tcAudioSource = nullptr;   // scene
    std::string tcSfx;                      // clip name, scene
    float speed = startSpeed;               // world units per second
    Rigidbody2D* rb = nullptr;              // scene
    Vec2 direction;                         // unit vector towards the target
    float rotateAmount = 0.f;
    float rotateSpeed = startRotateSpeed;
    std::array<Object*, 16> targets{};
    Object* currentTarget = nullptr;
    int32_t count = 3;                      // touches left; set by the spawner

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    // Searches within 256 units; hides the sphere when nothing is found.
    void NextTarget();

private:
    Sequence Activation();
    Sequence Accelerate();
    // A touch: hit effect, sound, slow start again, one touch less, next target.
    void Touch();

    // Meteorites whose overlap start this sphere has heard, until they leave. A meteorite that
    // dies of the touch may hide before the sphere hears the start; its leaving still counts.
    std::vector<const Collider2D*> heard_;
};

}  // namespace mw
