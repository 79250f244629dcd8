// The random box panel: the draw, the grant and the opening animation.
#include "game/meta/RandomBox.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/Item.h"
#include "game/meta/MainMenu.h"

namespace mw {

// Scales the odds to 1000: below 600 is step 0, below 900 is step 1, and the rest, including
// exactly 1000, is step 2. A box that is not basic moves one rarity up, so r = 750 gives 1 from a
// basic box and 2 from the other. The result stays within 0 to 3, which Draw relies on when it
// picks a text key.
int32_t RandomBox::RarityOf(bool isBasic, float r) {
    const int32_t step = r < 600.f ? 0 : (r < 900.f ? 1 : 2);
    return isBasic ? step : step + 1;
}

void RandomBox::CheckSceneReferences(Wiring::OnMissing onMissing) {
    // The two result texts are left out because they are optional; their uses test for null, while
    // the references listed here are used without a test.
    Wiring("RandomBox", onMissing)
        .Require("laserMachine", laserMachine)
        .Require("openEffect", openEffect)
        .Require("okButton", okButton)
        .Require("stoneImage", stoneImage)
        .Require("slotImage", slotImage)
        .Require("anim", anim)
        .Require("itemImage", itemImage)
        .Done();
}

void RandomBox::Start() { SortItems(); }

void RandomBox::SortItems() {
    sorted_ = true;
    // Clearing first lets this run twice: Draw sorts if it comes before Start, and Start then
    // sorts again. Without it each id would be listed twice.
    normalItems.clear();
    rareItems.clear();
    uniqueItems.clear();
    legendItems.clear();
    if (!MainMenu::instance) return;
    const auto& rarity = MainMenu::instance->rarity;
    for (size_t i = 0; i < rarity.size(); ++i) {
        const auto id = static_cast<int32_t>(i);
        switch (rarity[i]) {
            case 1: rareItems.push_back(id); break;
            case 2: uniqueItems.push_back(id); break;
            case 3: legendItems.push_back(id); break;
            // Any value outside 1 to 3 counts as normal, matching the default in ItemsOf.
            default: normalItems.push_back(id); break;
        }
    }
}

const std::vector<int32_t>& RandomBox::ItemsOf(int32_t rarity) const {
    switch (rarity) {
        case 1: return rareItems;
        case 2: return uniqueItems;
        case 3: return legendItems;
        default: return normalItems;
    }
}

void RandomBox::ShowResultTexts(bool on) {
    if (itemNameText) itemNameText->object().SetActive(on);
    if (rarityText) rarityText->object().SetActive(on);
}

bool RandomBox::BoxOpen(bool isBasic) {
    // A box opened again while an earlier opening still plays (the panel closed early) starts clean.
    opening_.Stop();
    // The pulse is a sequence of its own, so stopping the opening does not end it. Left running,
    // it would scale the picture alongside the pulse of a newly won effect.
    pulse_.Stop();
    // The draw settles and saves before any animation starts, so closing the panel midway cannot
    // lose the item. It also sets the sprites, texts and onEffect that Opening later reveals.
    if (!Draw(isBasic)) return false;
    stoneImage->color = {1, 1, 1, 1};
    laserMachine->SetActive(false);
    openEffect->SetActive(false);
    slotImage->object().SetActive(false);
    itemImage->object().SetActive(false);
    okButton->SetActive(false);
    ShowResultTexts(false);
    opening_ = StartSequence(Opening());
    return true;
}

bool RandomBox::Draw(bool isBasic) {
    if (!sorted_) SortItems();
    MainMenu* menu = MainMenu::instance;
    if (!menu) return false;

    const int32_t rarity = RarityOf(isBasic, Random::Range(0.f, 1000.f));
    // A copy, so the shuffle below leaves the sorted lists as they are.
    std::vector<int32_t> ids = ItemsOf(rarity);
    if (ids.empty()) {
        Log::Write("RandomBox: rarity " + std::to_string(rarity) + " has no item; the box is refunded");
        return false;
    }
    const auto last = static_cast<int32_t>(ids.size()) - 1;
    for (size_t i = 0; i < ids.size(); ++i) std::swap(ids[i], ids[static_cast<size_t>(Random::Range(0, last))]);
    const int32_t id = ids.front();
    // Weapons and effects share one rarity table, so the id is chosen first and this even choice
    // decides which kind it names.
    const bool isWeapon = Random::Range(0, 1) == 0;

    Log::Write("*** Random Box Result ***");
    Log::Write("Rarity: " + std::to_string(rarity));
    Log::Write((isWeapon ? "Weapon " : "Effect ") + std::to_string(id));

    auto& owned = isWeapon ? menu->progress.holdWeapons : menu->progress.holdEffects;
    // An item already owned is still a successful draw: nothing is granted, but the progress is
    // saved and the result shown with isNew false.
    const bool isNew = static_cast<size_t>(id) < owned.size() && !owned[static_cast<size_t>(id)];
    if (isNew) {
        owned[static_cast<size_t>(id)] = true;
        const auto& list = isWeapon ? menu->scene.weaponList : menu->scene.effectList;
        // The shop entry is updated too, so it agrees with the progress. The list may be shorter
        // than the id or hold nulls.
        if (static_cast<size_t>(id) < list.size() && list[static_cast<size_t>(id)])
            list[static_cast<size_t>(id)]->SetPhase(Item::kOwned);
    }
    menu->SaveProgress();
    lastResult = Result{rarity, id, isWeapon, isNew};

    if (static_cast<size_t>(rarity) < menu->slotImages.size())
        slotImage->sprite = menu->slotImages[static_cast<size_t>(rarity)];
    const auto& anims = isWeapon ? menu->weaponAnims : menu->effectAnims;
    if (static_cast<size_t>(id) < anims.size()) {
        anim->sprite = anims[static_cast<size_t>(id)];
        anim->Play(anim->sprite);
    }
    itemImage->SetSizeDelta(isWeapon ? Vec2{32, 32} : Vec2{32, 16});
    // A pulse stopped midway can leave the height at 1.1 or 0.9, so the scale is reset for the
    // next item.
    itemImage->transform().localScale = {1, 1, 1};
    onEffect = !isWeapon;
    static const char* rarityKeys[] = {"shop_rarity_normal", "shop_rarity_rare", "shop_rarity_unique", "shop_rarity_legend"};
    if (rarityText) {
        rarityText->key = rarityKeys[rarity];
        rarityText->Apply();
    }
    if (itemNameText) {
        itemNameText->key = (isWeapon ? "item_weapon_" : "item_effect_") + std::to_string(id);
        itemNameText->Apply();
    }
    return true;
}

Sequence RandomBox::Opening() {
    laserMachine->SetActive(true);
    stoneImage->object().SetActive(true);
    co_await Wait(kMachineTime);
    for (int step = 10; step > 0; --step) {
        const float f = static_cast<float>(step) / 10.f;
        // Green and blue fall together from 1.0 to 0.1 while red stays at 1, which turns the stone
        // red over ten steps, about half a second.
        stoneImage->color = {1, f, f, 1};
        co_await Wait(kRedStep);
    }
    openEffect->SetActive(true);
    co_await Wait(kBurstTime);
    stoneImage->object().SetActive(false);
    slotImage->object().SetActive(true);
    itemImage->object().SetActive(true);
    okButton->SetActive(true);
    ShowResultTexts(true);
    // Kept in pulse_ so that BoxOpen can stop it; this sequence ends here while the pulse goes on.
    if (onEffect) pulse_ = StartSequence(ResultPulse());
}

Sequence RandomBox::ResultPulse() {
    static constexpr float heights[] = {1.1f, 0.9f, 1.0f, 0.9f};
    // The flag is tested once per round of four heights, about 0.08 seconds, so clearing it lets
    // the round finish before the height returns to 1.
    while (onEffect) {
        for (float h : heights) {
            itemImage->transform().localScale.y = h;
            co_await Wait(kPulseStep);
        }
    }
    itemImage->transform().localScale.y = 1.f;
}

}  // namespace mw
