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
#include "game/meta/ShopRules.h"

namespace mw {

void RandomBox::CheckSceneReferences(Wiring::OnMissing onMissing) {
    // itemNameText and rarityText may be null, and each use of them tests for it, so they are not
    // required here.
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
    ShopRules::ItemsByRarity items;
    if (MainMenu::instance) items = ShopRules::SortItems(MainMenu::instance->rarity);
    normalItems = std::move(items[0]);
    rareItems = std::move(items[1]);
    uniqueItems = std::move(items[2]);
    legendItems = std::move(items[3]);
}

void RandomBox::ShowResultTexts(bool on) {
    if (itemNameText) itemNameText->object().SetActive(on);
    if (rarityText) rarityText->object().SetActive(on);
}

bool RandomBox::BoxOpen(bool isBasic) {
    // A box opened again while an earlier opening still plays (the panel closed early) starts clean.
    opening_.Stop();
    // A pulse left running would keep changing the picture's height during the new opening.
    pulse_.Stop();
    // Drawn before anything is hidden: a refused draw leaves the view as it was, and a good one is
    // already saved when the animation starts, so closing the panel early does not lose the item.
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
    // A draw can come before Start has run, and with unsorted lists every rarity would be empty.
    if (!sorted_) SortItems();
    MainMenu* menu = MainMenu::instance;
    if (!menu) return false;

    const ShopRules::BoxDraw draw =
        ShopRules::DrawBox(menu->progress, {normalItems, rareItems, uniqueItems, legendItems}, isBasic);
    const int32_t rarity = draw.rarity, id = draw.id;
    const bool isWeapon = draw.isWeapon, isNew = draw.isNew;
    if (!draw.granted()) {
        Log::Write("RandomBox: rarity " + std::to_string(rarity) + " has no item; the box is refunded");
        return false;
    }
    Log::Write("*** Random Box Result ***");
    Log::Write("Rarity: " + std::to_string(rarity));
    Log::Write((isWeapon ? "Weapon " : "Effect ") + std::to_string(id));

    if (isNew) {
        const auto& list = isWeapon ? menu->scene.weaponList : menu->scene.effectList;
        // A negative id turns into a huge size_t here and fails the range test; a list slot may
        // also be null.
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
    // A pulse stopped halfway may have left the height at 1.1 or 0.9.
    itemImage->transform().localScale = {1, 1, 1};
    onEffect = !isWeapon;
    // Indexed by rarity in the order of the item lists, 0 normal to 3 legend, so the two must
    // change together.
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
    // Green and blue fall from 1.0 to 0.1 in ten steps of 0.05 s while red stays at 1, so the
    // stone reddens over half a second. With the waits before and after, the item appears about
    // 1.05 s after the start.
    for (int step = 10; step > 0; --step) {
        const float f = static_cast<float>(step) / 10.f;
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
    // Kept in its own handle because this sequence ends here while the pulse goes on; BoxOpen
    // stops it through pulse_.
    if (onEffect) pulse_ = StartSequence(ResultPulse());
}

Sequence RandomBox::ResultPulse() {
    static constexpr float heights[] = {1.1f, 0.9f, 1.0f, 0.9f};
    // The flag is tested once per round of four heights, so clearing it lets the round finish, up
    // to 0.08 s, before the height returns to 1.
    while (onEffect) {
        for (float h : heights) {
            itemImage->transform().localScale.y = h;
            co_await Wait(kPulseStep);
        }
    }
    itemImage->transform().localScale.y = 1.f;
}

}  // namespace mw
