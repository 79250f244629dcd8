// Scene data of the menu's skill list pop-up: the window, its scrolling list and entry template,
// and the skill icons.
#pragma once

namespace mw {

class MainMenu;
class Object;

namespace SkillListBuilder {

// The list is drawn at this many canvas units per content unit (an entry is 36 units).
inline constexpr float kListScale = 4;

// Builds the pop-up (shown by the menu's Skill List button) over the pages.
void Build(MainMenu& m, Object* root);

}  // namespace SkillListBuilder
}  // namespace mw
