// The enemy meteorite of the speed mode: one hit point, no bar, no score, experience or combo; a
// destruction gives only the chance of a coin or a jewel. It reads the speed-mode player's fixed
// statistics and reports to the speed-mode manager.
#pragma once

#include "game/enemies/MeteoriteBase.h"

namespace mw {

class SpeedMeteorite : public MeteoriteBase {
public:
    void MeteoriteDestory() override;

protected:
    const AttackStats* Stats() const override;
    GameManagerBase* Manager() const override;
};

}  // namespace mw
