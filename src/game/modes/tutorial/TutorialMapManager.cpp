/*
 * Turns the tutorial script's four patterns into single spawns: a pooled straight meteorite, a
 * laser, or one of two bonus meteorites. Patterns 1, 3 and 4 ask for a rotation on each call.
 */
#include "game/modes/tutorial/TutorialMapManager.h"

#include "game/enemies/spawn/SpawnCalls.h"
#include "game/modes/tutorial/O_TutorialDirectMeteorite.h"

namespace mw {

int32_t TutorialMapManager::GetRotation() { return SpawnCalls::GetRotation(); }

void TutorialMapManager::MakeDirectMeteorite(float _rotation, int32_t _speed, float _hp, int32_t _exp) {
    // One rotation gives both the starting point on the ring and the angle passed with it.
    SpawnCalls::MakeStraight<O_TutorialDirectMeteorite>(RingPoint(_rotation), _rotation, _speed, _hp, _exp,
                                                        meteoritesS);
}

void TutorialMapManager::TutorialPattern1() {
    // Speed follows baseSpeed, which Awake sets to 7: 7 * 5 = 35.
    MakeDirectMeteorite(static_cast<float>(GetRotation()), baseSpeed * 5, 3.f, 5);
}

void TutorialMapManager::TutorialPattern2() { MakeExoticLaser(); }

void TutorialMapManager::TutorialPattern3() { MakeLifeorite(static_cast<float>(GetRotation()), 100); }

void TutorialMapManager::TutorialPattern4() { MakeDamageorite(static_cast<float>(GetRotation()), 100); }

}  // namespace mw
