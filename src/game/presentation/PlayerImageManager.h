// Shows the weapon and the beam effect the player has equipped in the shop on the weapon ends,
// the beams and the sub-weapon pieces of a game scene, once, on its first frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Wiring.h"

namespace mw {

class SpriteAnimator;
class SpriteRenderer;

class PlayerImageManager : public Component {
public:
    // Copied from the menu's store on the first frame (0 and 0 without one).
    int32_t currentWeaponID = 0;
    int32_t currentEffectID = 0;

    // ---- set in the scene; the image tables are indexed by item id. The weapon ends are required. ----
    SpriteAnimator* playerWeaponA = nullptr;
    SpriteAnimator* playerWeaponB = nullptr;
    std::vector<std::string> weaponImages;
    // The beams in use first; a null entry ends the list.
    std::vector<SpriteAnimator*> playerEffects;
    std::vector<std::string> effectImages;
    // Empty, or a null first entry, when the scene has no sub-weapon.
    std::vector<SpriteRenderer*> playerSubweapons;
    std::vector<std::string> subweaponImages;

    // The builder's last step: the weapon ends are there.
    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    void Start() override;

    // The table entry an id shows: the id itself, or entry 0 for an id the table does not have (a
    // damaged or hand-edited progress file).
    static size_t ImageIndex(int32_t id, size_t tableSize);
};

}  // namespace mw
