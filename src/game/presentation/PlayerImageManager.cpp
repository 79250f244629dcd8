// Applies the equipped weapon and beam effect to the game scene's weapon ends, beams and pieces.
#include "game/presentation/PlayerImageManager.h"

#include "engine/Log.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/meta/PlayerStore.h"

namespace mw {

namespace {
// The image of `id`, or an empty name when the table is empty.
const std::string& ImageOf(const std::vector<std::string>& table, int32_t id, const char* what) {
    static const std::string none;
    if (table.empty()) return none;
    const size_t i = PlayerImageManager::ImageIndex(id, table.size());
    if (static_cast<int64_t>(i) != id)
        Log::Write(std::string("PlayerImageManager: ") + what + " id " + std::to_string(id) +
                   " is not in the image table, showing item 0");
    return table[i];
}

// The animator keeps the look for later activations too (third-party beams come and go).
void Show(SpriteAnimator* a, const std::string& sprite) {
    if (!a || sprite.empty()) return;
    a->sprite = sprite;
    if (a->isActiveAndEnabled()) a->Play(sprite);
}
}  // namespace

size_t PlayerImageManager::ImageIndex(int32_t id, size_t tableSize) {
    return id >= 0 && static_cast<size_t>(id) < tableSize ? static_cast<size_t>(id) : 0;
}

void PlayerImageManager::CheckSceneReferences(Wiring::OnMissing onMissing) {
    Wiring("PlayerImageManager", onMissing)
        .Require("playerWeaponA", playerWeaponA)
        .Require("playerWeaponB", playerWeaponB)
        .Done();
}

void PlayerImageManager::Start() {
    if (const PlayerStore* store = PlayerStore::Current()) {
        currentWeaponID = store->progress.currentWeaponID;
        currentEffectID = store->progress.currentEffectID;
    }

    const std::string& weapon = ImageOf(weaponImages, currentWeaponID, "weapon");
    Show(playerWeaponA, weapon);
    Show(playerWeaponB, weapon);

    const std::string& effect = ImageOf(effectImages, currentEffectID, "effect");
    for (SpriteAnimator* beam : playerEffects) {
        if (!beam) break;
        Show(beam, effect);
    }

    if (playerSubweapons.empty() || !playerSubweapons.front()) return;
    const std::string& piece = ImageOf(subweaponImages, currentWeaponID, "sub-weapon");
    if (piece.empty()) return;
    for (SpriteRenderer* r : playerSubweapons)
        if (r) r->sprite = piece;
}

}  // namespace mw
