// The menu's skill list pop-up.
#include "game/meta/SkillDescription.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/TextLocalizerUI.h"

namespace mw {

void SkillDescription::CheckSceneReferences(Wiring::OnMissing onMissing) {
    Wiring("SkillDescription", onMissing)
        .Require("parentTransform", parentTransform)
        .Require("containerTransform", containerTransform)
        .Done();
}

void SkillDescription::Start() {
    // The template is optional and isn't in the required references above. Without it no entries
    // are made, but the container is still sized.
    if (skillDescriptionObject) {
        for (int i = 0; i < static_cast<int>(skillInfoStrings.size()); ++i) {
            Object& entry = Instantiate(skillDescriptionObject, parentTransform);
            entry.name = "SkillDescription" + std::to_string(i);
            if (auto* d = entry.Get<SkillDescriptionObject>()) {
                if (d->icon) d->icon->sprite = skillIcons[static_cast<size_t>(i)];
                if (d->localizer) {
                    // The loop index doubles as the Skill value and the icon index, so strings,
                    // icons and Skill must share one order.
                    d->localizer->key = SkillOf(static_cast<Skill>(i)).infoKey;
                    d->localizer->Apply();
                }
            }
            entry.transform.localScale = {1, 1, 1};
            // Shown last, once its icon and text are set.
            entry.SetActive(true);
        }
    }
    // One entry height per string plus a margin at each end: three strings give three entry
    // heights and two margins.
    const float height = static_cast<float>(skillInfoStrings.size()) * kEntryHeight + 2 * kMargin;
    containerTransform->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
}

}  // namespace mw
