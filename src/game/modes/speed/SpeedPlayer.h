// The speed mode's player: the fixed attack statistics its meteorites read. There are no skills,
// no combo and no black holes in this mode.
#pragma once

#include "engine/Component.h"
#include "game/core/AttackStats.h"

namespace mw {

class SpeedPlayer : public Component, public Singleton<SpeedPlayer>, public AttackStats {
public:
    void Awake() override;
};

}  // namespace mw
