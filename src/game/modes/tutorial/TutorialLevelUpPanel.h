// The tutorial's level-up choice: the original mode's panel and skills, reporting to the tutorial's
// manager. A level-up slides the blocks on from wherever they stand, and fast supply has no bonus
// circuit to shorten.
#pragma once

#include "engine/Component.h"
#include "game/skills/LevelUpPanel.h"

namespace mw {

class TutorialLevelUpPanel : public LevelUpPanel, public Singleton<TutorialLevelUpPanel> {
public:
    using Singleton<TutorialLevelUpPanel>::instance;

protected:
    GameManager* Manager() const override;
    bool& UpgradeFlag() const override;
    void PlaceBlocksAtHome() override {}
    // Fast supply has no bonus circuit to shorten here.
    bool Acts(Skill s) const override { return s != Skill::FastSupply; }
};

}  // namespace mw
