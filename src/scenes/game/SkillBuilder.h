// Scene data of the skills in the game scene: the level-up panel with its skill buttons, level-up
// visual, description banner and the pause panel's list of learnt skills; the sub-weapon and the
// third party around the planet. Icons and limits come from the skill catalogue.
#pragma once

#include "engine/Math.h"

namespace mw {

class LevelUpPanel;
class Object;
class RectTransform;

namespace SkillBuilder {

inline constexpr int kSkillButtons = 3;
// Canvas units the skill-button block waits beyond its panel's edge (the slide is 51 units).
inline constexpr float kButtonHomeOffset = 51.f;
// The skill-choice panel: three buttons of an icon over the skill's name.
inline constexpr Vec2 kSkillsPanelSize{160, 42};
inline constexpr float kSubweaponPieceRadius = 8.f;
inline constexpr Vec2 kThirdPartyLaserSize{64.f, 10.f};
inline constexpr float kThirdPartyOrbit = 72.f;

// Where the HUD puts what the level-up panel moves and fills.
struct HudPlaces {
    Object* root = nullptr;                    // the HUD canvas
    RectTransform* expGauge = nullptr;         // the exp gauge block (frame) inside the exp panel
    RectTransform* skillsPanel = nullptr;      // the panel the skill buttons slide into
    RectTransform* skillsHome = nullptr;       // the block's home, handed to the panel by the manager
    RectTransform* skillIconContent = nullptr; // the pause panel's list of learnt skills
};

struct SkillObjects {
    LevelUpPanel* levelUpPanel = nullptr;
    Object* subweapon = nullptr;
    Object* thirdParty = nullptr;
};

// Builds the level-up panel on the HUD (the tutorial's own when `tutorial`) and the two turning
// weapons. Call inside the scene's build.
SkillObjects BuildSkills(const HudPlaces& hud, bool tutorial = false);

}  // namespace SkillBuilder
}  // namespace mw
