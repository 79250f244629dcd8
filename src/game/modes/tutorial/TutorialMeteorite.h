// The tutorial's meteorite: the original mode's damage model, with the kills and crashes going to
// the tutorial's manager, big bangs read from the tutorial's level-up panel, and no coins or jewels.
#pragma once

#include "game/enemies/Meteorite.h"

namespace mw {

class TutorialMeteorite : public Meteorite {
protected:
    GameManager* Manager() const override;
    LevelUpPanel* SkillPanel() const override;
    bool DropsLoot() const override { return false; }
};

}  // namespace mw
