// Stand-in for the level-up choice until the skill catalogue exists: it takes a level-up, keeps
// the skill levels others read and the two home positions, and closes the choice at once.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mw {

class LevelUpPanel : public Component, public Singleton<LevelUpPanel> {
public:
    static constexpr int32_t kSkillCount = 17;

    std::array<int32_t, kSkillCount> currentSkillLevels{};
    std::array<int32_t, kSkillCount> maxSkillLevels{};
    Vec2 originalExpPosition;    // home of the exp gauge block, handed over by the game manager
    Vec2 originalSkillPosition;  // home of the skill-button block, handed over by the game manager
    bool uiNegative = false;
    bool onSkillSelect = false;

    // Off: a level-up leaves the choice open (onUpgrade stays set) until UpgradeComplete is called.
    bool closeAtOnce = true;
    int32_t levelUps = 0;  // LevelUp calls in this game

    void Awake() override;
    // Opens a choice; this stand-in ends it at once, as if a skill had been taken with no effect.
    void LevelUp();
    // Ends a choice: the gauge is redrawn and may level up again.
    void UpgradeComplete(int32_t skillIndex);
};

}  // namespace mw
