// Places what the tutorial script asks for: straight meteorites, enemy lasers and the two bonus
// meteorites. Nothing spawns by itself; there are no waves, phases or rising difficulty.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "game/enemies/spawn/RingSpawner.h"

namespace mw {

class TutorialMapManager : public Component, public Singleton<TutorialMapManager>, public RingSpawner {
public:
    int32_t baseSpeed = 7;
    std::array<std::string, 4> meteoritesS;  // sprite names, scene

    void Awake() override { baseSpeed = 7; }

    int32_t GetRotation();
    void MakeDirectMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp);

    // One straight meteorite: speed 35, 3 hit points, 5 experience and score.
    void TutorialPattern1();
    // One enemy laser.
    void TutorialPattern2();
    // One life meteorite at speed 100.
    void TutorialPattern3();
    // One damage meteorite at speed 100.
    void TutorialPattern4();
};

}  // namespace mw
