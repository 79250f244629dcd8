// The beam between the two weapon ends: placed, turned and stretched every frame, flickering,
// and the overheat state of the overheat skill.
#pragma once

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class Object;

class WeaponEffect : public Component, public Singleton<WeaponEffect> {
public:
    static constexpr float radian = 0.017453292f;
    static constexpr float widthCorrection = 0.015625f;  // 1/64: the beam is 64 units long at scale 1

    Object* weaponA = nullptr;         // scene
    Object* weaponB = nullptr;         // scene
    Object* overheatEffect = nullptr;  // scene
    float effectRotation = 0.f;        // degrees counter-clockwise from +x
    float effectWidth = 0.f;           // beam length / 64, also the x scale
    float overheatTimer = 0.f;         // scaled seconds held toward overheat
    bool onOverheat = false;
    bool activeOverheat = false;
    bool activeLengthDamage = false;
    float currentLengthMagnification = 1.f;
    float lengthConst = 0.f;
    float currentOverheatMagnification = 1.f;
    float multipleRadian = 57.29578f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    Sequence Flicker();
    Sequence Overheat();
};

}  // namespace mw
