// The menu's skill list pop-up: every skill of the level-up catalogue with its icon and its
// description in the current language, in skill order, built once, the first time it is shown.
#pragma once

#include <array>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Wiring.h"
#include "game/skills/SkillCatalogue.h"

namespace mw {

class Image;
class Object;
class RectTransform;
class TextLocalizerUI;

// One entry of the list.
class SkillDescriptionObject : public Component {
public:
    Image* icon = nullptr;
    TextLocalizerUI* localizer = nullptr;
};

class SkillDescription : public Component {
public:
    // Content units of one entry, and of the margin above and below the list.
    static constexpr float kEntryHeight = 36.f;
    static constexpr float kMargin = 2.f;

    // ---- set in the scene (all required) ----
    Object* parentTransform = nullptr;          // the list: entries become its children
    RectTransform* containerTransform = nullptr;  // the scrolling content, sized to fit the list
    Template skillDescriptionObject;            // the entry template
    std::array<std::string, kSkillCount> skillIcons;
    std::array<std::string, kSkillCount> skillInfoStrings;  // English lines; only their number is used

    // The builder's last step for the pop-up: every reference is there.
    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    void Start() override;
};

}  // namespace mw
