// The third party: a turning assembly that stretches two extra beams from one common point to two
// orbiting points.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class Object;

class ThirdParty : public Component {
public:
    static constexpr float radian = 0.017453292f;
    static constexpr float widthCorrection = 0.015625f;  // 1/64: a laser is 64 units at x scale 1
    float rotationSpeed = 40.f;   // degrees per second of scaled time
    float rotationDelta = 0.f;    // scaled seconds the assembly has been active in total
    Object* weapon = nullptr;     // scene: the common end point
    std::array<float, 2> effectRotations{};  // degrees
    std::array<float, 2> effectWidths{};     // length × widthCorrection
    std::array<Object*, 2> lasers{};         // scene
    std::array<Object*, 2> weapons{};        // scene: the orbiting end points
    float multipleRadian = 57.29578f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Sequence Flicker();
};

}  // namespace mw
