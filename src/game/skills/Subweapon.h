// The sub-weapon of the sub-weapon skill: a slowly turning assembly whose pieces (tag "Subweapon")
// hit meteorites for a fraction of the player's damage; stages appear at skill levels 1, 3 and 5.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class Object;
class SpriteRenderer;
class WatchBase;

class Subweapon : public Component, public Singleton<Subweapon> {
public:
    int32_t currentSubweaponLevel = 0;
    float currentMagnification = 0.3f;  // fraction of the player's damage
    float currentDamage = 0.f;          // the player's damage times currentMagnification
    float rotationSpeed = 20.f;         // degrees per second of scaled time
    float rotationDelta = 0.f;          // scaled seconds the sub-weapon has been active in total
    Object* level1 = nullptr;           // scene
    Object* level2 = nullptr;           // scene
    std::array<SpriteRenderer*, 2> level1tr{};  // scene
    std::array<SpriteRenderer*, 2> level2tr{};  // scene
    Object* level1Effect = nullptr;     // scene
    Object* level2Effect = nullptr;     // scene

    void Awake() override;
    void Start() override;
    void Update() override;

    // Stage sequences, started by the level-up panel on its own object.
    Sequence Level1Upgrade();
    Sequence Level2Upgrade();
    Sequence Level3Upgrade();
    // Glows, run on the sub-weapon's object.
    Sequence Level1Effect();
    Sequence Level2Effect();
    Sequence Level3Effect();

private:
    void DamageSetting();
    std::shared_ptr<WatchBase> damageWatch_, magnificationWatch_;
};

}  // namespace mw
