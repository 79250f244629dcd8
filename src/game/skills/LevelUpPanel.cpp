#include "game/skills/LevelUpPanel.h"

#include "game/core/GameManager.h"

namespace mw {

void LevelUpPanel::Awake() {
    currentSkillLevels.fill(0);
    maxSkillLevels.fill(-1);
    onSkillSelect = false;
}

void LevelUpPanel::LevelUp() {
    ++levelUps;
    onSkillSelect = true;
    if (closeAtOnce) UpgradeComplete(-1);
}

void LevelUpPanel::UpgradeComplete(int32_t /*skillIndex*/) {
    onSkillSelect = false;
    GameManager::onUpgrade = false;
    if (GameManager::instance) GameManager::instance->ExpBarSetting();
}

}  // namespace mw
