/*
 * Gathers the renderers and animators that show the equipped items into one PlayerImageManager.
 * Missing parts are tolerated: the speed mode has no GameManager, so its lists hold no third-party
 * beams or sub-weapon pieces.
 */
#include "scenes/game/PlayerImageBuilder.h"

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/render/SpriteAnimator.h"
#include "game/core/GameManager.h"
#include "game/core/WeaponEffect.h"
#include "game/presentation/PlayerImageManager.h"
#include "game/skills/Subweapon.h"
#include "game/skills/ThirdParty.h"
#include "scenes/common/ItemTable.h"

namespace mw::PlayerImageBuilder {

namespace {
SpriteAnimator* AnimatorOf(Object* o) { return o ? o->Get<SpriteAnimator>() : nullptr; }
}  // namespace

PlayerImageManager& Build(const CoreBuilder::CoreObjects& core) {
    PlayerImageManager& p = CreateObject("PlayerImageManager").Add<PlayerImageManager>();
    p.weaponImages = ItemTable::WeaponImages();
    p.effectImages = ItemTable::EffectImages();
    p.subweaponImages = ItemTable::SubweaponImages();
    p.playerWeaponA = AnimatorOf(core.weaponA);
    p.playerWeaponB = AnimatorOf(core.weaponB);

    // The player's beam, then the third party's two beams, which wear the same effect.
    p.playerEffects.push_back(core.beam ? AnimatorOf(&core.beam->object()) : nullptr);
    GameManager* gm = core.gameManager;
    if (ThirdParty* tp = gm && gm->thirdParty ? gm->thirdParty->Get<ThirdParty>() : nullptr)
        for (Object* laser : tp->lasers) p.playerEffects.push_back(AnimatorOf(laser));

    if (Subweapon* sub = gm && gm->subweapon ? gm->subweapon->Get<Subweapon>() : nullptr) {
        // Level 1 pieces go in before level 2, so a piece's position in the list depends on this
        // order.
        for (SpriteRenderer* r : sub->level1tr) p.playerSubweapons.push_back(r);
        for (SpriteRenderer* r : sub->level2tr) p.playerSubweapons.push_back(r);
    }
    // Must come last, once the references are filled.
    p.CheckSceneReferences();
    return p;
}

}  // namespace mw::PlayerImageBuilder
