// The planet at the centre: the turning surface, the crash sound, and the support laser of the
// support-attack skill.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class AudioSource;
class Object;
class Transform;

class Planet : public Component, public Singleton<Planet> {
public:
    static constexpr float radian = 0.017453292f;

    uint32_t meteoriteLayer = 0;         // layer mask, scene
    std::vector<Transform*> grounds;     // surface tiles, scene (at least two)
    Object* laser = nullptr;             // scene
    Transform* laserTransform = nullptr; // scene
    float planetLaserDelay = 2.f;        // scaled seconds
    float freezeDelay = 8.f;             // scaled seconds
    int32_t freezeCount = 2;
    AudioSource* planetAudioSource = nullptr;  // scene
    std::string planetLaserSfx, planetCrashSfx; // clip names, scene
    float rotateSpeed = 0.1f;            // scaled seconds between two scroll steps, scene
    float multipleRadian = 57.29578f;
    std::vector<Object*> freezes;        // freeze fields placed by the freeze in progress

    void Awake() override;
    void OnEnable() override;

    void PlanetCrash();
    Sequence PlanetLaser();
    void PlanetLaserOn();
    Sequence GroundRotation();

    // Support-laser shots fired in this game (diagnostics and tests).
    int32_t laserShots = 0;
};

}  // namespace mw
