// The menu controller's shop page: the two item lists, purchase with its confirmation, equipping,
// and the box buttons with the box panel's slides. The rules are ShopRules'; the box panel shows
// the draw.
#include "game/meta/MainMenu.h"

#include <algorithm>
#include <string>

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/Item.h"
#include "game/meta/O_EffectItem.h"
#include "game/meta/O_WeaponItem.h"
#include "game/meta/RandomBox.h"
#include "game/meta/ShopRules.h"
#include "game/presentation/WidgetHelpers.h"

namespace mw {

namespace {
// Out-of-range ids get a shared empty string. It is static because the function returns a
// reference, which must outlive the call.
const std::string& At(const std::vector<std::string>& table, size_t i) {
    static const std::string none;
    return i < table.size() ? table[i] : none;
}

// Takes an entry from a pool and fills it for item `i`.
template <class Pool>
Item* MakeEntry(MainMenu& m, int32_t i, bool isWeapon) {
    // Without a pool, or without an object from it, no entry is added to the list and the caller
    // carries on with the next one.
    if (!Pool::instance) return nullptr;
    Item* item = Pool::instance->GetPooledObject();
    if (!item) return nullptr;
    const auto id = static_cast<size_t>(i);
    item->itemIndex = i;
    item->itemName->text = At(isWeapon ? m.weaponName : m.effectName, id);
    item->price->text = std::to_string(m.ItemPrice(i));
    item->anim->sprite = At(isWeapon ? m.weaponAnims : m.effectAnims, id);
    item->slotImage->sprite = m.slotImages[static_cast<size_t>(ShopRules::Rarity(m.rarity[id]))];
    // All three buttons are hidden before SetPhase, so nothing a pooled object showed earlier
    // carries over into this entry.
    SetActive(item->equipButton, false);
    SetActive(item->ingButton, false);
    SetActive(item->buyButton, false);

    // ShownItem maps the saved id to the entry that appears as in use; ButtonChange uses the same
    // mapping to find the entry to release.
    const int32_t equipped = m.ShownItem(isWeapon ? m.progress.currentWeaponID : m.progress.currentEffectID);
    const bool owned = id < m.progress.holdWeapons.size() && (isWeapon ? m.progress.holdWeapons : m.progress.holdEffects)[id];
    // Equipped is tested first, so the item in use shows as equipped whatever the owned flag says.
    item->SetPhase(i == equipped ? Item::kEquipped : owned ? Item::kOwned : Item::kNotOwned);

    item->itemNameKey->key = (isWeapon ? "item_weapon_" : "item_effect_") + std::to_string(i);
    item->itemNameKey->Apply();
    item->transform().localScale = {1, 1, 1};
    (isWeapon ? m.scene.weaponList : m.scene.effectList).push_back(item);
    item->object().SetActive(true);
    if (!isWeapon) item->LaserEffect();
    return item;
}
}  // namespace

void MainMenu::ShopSetting() {
    // The shorter table sets the count, so neither the rarity nor the weapon ownership lookup runs
    // past its end. With 30 rarities and 25 ownership flags, 25 weapons and 25 effects are built.
    const auto n = static_cast<int32_t>(std::min(rarity.size(), progress.holdWeapons.size()));
    // The height counts one list, not both: 25 entries give 25 × 51 + 2 = 1277 units.
    if (scene.contentSize)
        scene.contentSize->SetSizeDelta({0, static_cast<float>(n) * kShopEntryHeight + 2.f});
    scene.weaponList.clear();
    scene.effectList.clear();
    // Ids are taken in rising order because PurchaseItemButton and ButtonChange use an item's id
    // as its position in these lists.
    for (int32_t i = 0; i < n; ++i) {
        MakeEntry<O_WeaponItem>(*this, i, true);
        MakeEntry<O_EffectItem>(*this, i, false);
    }
    SetActive(scene.adBonusButton, false);
    SetActive(scene.adPremiumBoxButton, false);
}

// ---- purchase and equip ----

void MainMenu::PurchaseItem(bool isWeapon, int32_t index) {
    // A second tap while the pop-up is up or the box panel slides is not a second purchase.
    if (onMoving || confirming_) return;
    // The index must be checked before ItemPrice looks it up in the rarity table.
    if (!ShopRules::IsItem(rarity, index)) return;
    const int32_t price = ItemPrice(index);
    if (!ShopRules::CanBuy(progress, rarity, index)) {
        ErrorMessageOn("not_enough_jewel");
        return;
    }
    Sound(1);
    // Nothing is paid yet. The kind and id wait here until PurchaseItemButton buys them or
    // CancelPurchase drops the request.
    confirmType = isWeapon;
    confirmIndex = index;
    if (scene.priceTypeImage) scene.priceTypeImage->sprite = goodsSprites[1];
    if (scene.confirmPriceText) scene.confirmPriceText->text = std::to_string(price);
    if (scene.confirmItemName) {
        scene.confirmItemName->key = (isWeapon ? "item_weapon_" : "item_effect_") + std::to_string(index);
        scene.confirmItemName->Apply();
    }
    confirming_ = true;
    SetActive(scene.confirmMessagePanel, true);
}

void MainMenu::PurchaseItemButton() {
    if (!confirming_) return;
    // Cleared before buying, so another tap on the confirm button returns at the check above and
    // cannot buy twice.
    confirming_ = false;
    Sound(1);
    SetActive(scene.confirmMessagePanel, false);
    // Buy decides again at confirmation time; if it refuses, the entry keeps its phase and nothing
    // is saved.
    if (!ShopRules::Buy(progress, rarity, confirmType, confirmIndex)) return;
    const auto id = static_cast<size_t>(confirmIndex);
    const auto& list = confirmType ? scene.weaponList : scene.effectList;
    // A bought item becomes owned, not equipped; equipping is a separate tap through ButtonChange.
    if (id < list.size() && list[id]) list[id]->SetPhase(Item::kOwned);
    SaveProgress();
}

void MainMenu::CancelPurchase() {
    confirming_ = false;
    Sound(1);
    SetActive(scene.confirmMessagePanel, false);
}

void MainMenu::ButtonChange(bool isWeapon, int32_t index) {
    if (onMoving || confirming_) return;
    if (!ShopRules::IsItem(rarity, index)) return;
    Sound(1);
    // Read before Equip, which overwrites the current id; afterwards the previously shown entry
    // could no longer be found.
    const auto old = static_cast<size_t>(ShownItem(isWeapon ? progress.currentWeaponID : progress.currentEffectID));
    if (!ShopRules::Equip(progress, rarity, isWeapon, index)) return;
    const auto& list = isWeapon ? scene.weaponList : scene.effectList;
    // The old entry is released before the new one is marked. If both are the same entry, it
    // therefore ends as equipped. A negative id turns into a huge size_t and fails the size check.
    if (old < list.size() && list[old]) list[old]->SetPhase(Item::kOwned);
    if (static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)])
        list[static_cast<size_t>(index)]->SetPhase(Item::kEquipped);
    SaveProgress();
}

// ---- random boxes ----

bool MainMenu::OpenBox(bool isBasic) {
    if (!RandomBox::instance) {
        Log::Write("MainMenu: no random box panel in this scene");
        return false;
    }
    return RandomBox::instance->BoxOpen(isBasic);
}

void MainMenu::BasicBoxOpen() { BuyBox(true); }

void MainMenu::PremiumBoxOpen() { BuyBox(false); }

void MainMenu::BuyBox(bool isBasic) {
    // The panel sliding in from a first tap: a second one must not pay again.
    if (onMoving || confirming_) return;
    // Payment comes first and is returned below if the box does not open. A basic box costs coins,
    // a premium one jewels, hence the two messages.
    if (!ShopRules::PayBox(progress, isBasic)) {
        ErrorMessageOn(isBasic ? "not_enough_coin" : "not_enough_jewel");
        return;
    }
    Sound(1);
    if (!OpenBox(isBasic)) {
        ShopRules::RefundBox(progress, isBasic);
        ErrorMessageOn("box_empty");
        return;
    }
    Owner().StartSequence(BoxSlideIn());
}

// Nothing is paid here, so a failed opening needs no refund, and the button is hidden only once a
// box has opened.
void MainMenu::ADPremiumBoxOpen() {
    if (!OpenBox(false)) {
        ErrorMessageOn("box_empty");
        return;
    }
    Owner().StartSequence(BoxSlideIn());
    SetActive(scene.adPremiumBoxButton, false);
}

void MainMenu::RandomBoxClose() {
    if (onMoving) return;
    Owner().StartSequence(BoxSlideOut());
}

Sequence MainMenu::BoxSlideIn() {
    // While this is set, purchases, equipping, paid boxes and closing the panel are all ignored.
    onMoving = true;
    RectTransform* shop = scene.menuPanels[1];
    if (scene.randomBoxPanel) Tween::MoveXBy(scene.randomBoxPanel->object(), -screenWidth_, movingTime, Ease::EaseOutExpo);
    if (shop) Tween::MoveXBy(shop->object(), -screenWidth_, movingTime, Ease::EaseOutExpo);
    // The wait is 0.32 s against a 0.3 s slide, so the tweens are done before the positions are
    // set below.
    co_await Wait(movingTime + 0.02f);
    // Exact positions replace the results of the relative moves. The shop slid out to the left but
    // is put at the waiting place on the right, where the box panel came from. With a width of 10
    // and the shown place at 0, it goes from -10 to 10.
    SetWorld(scene.randomBoxPanel, mainPosition_);
    SetWorld(shop, subPosition_);
    boxShown_ = true;
    onMoving = false;
}

Sequence MainMenu::BoxSlideOut() {
    onMoving = true;
    // Cleared as the slide out begins, whereas BoxSlideIn sets it only at the end, so the panel
    // never counts as shown while moving.
    boxShown_ = false;
    RectTransform* shop = scene.menuPanels[1];
    if (scene.randomBoxPanel) Tween::MoveXBy(scene.randomBoxPanel->object(), screenWidth_, movingTime, Ease::EaseOutExpo);
    // The shop moves left here too: it waits one width to the right, so this brings it into view
    // while the box panel leaves to the right.
    if (shop) Tween::MoveXBy(shop->object(), -screenWidth_, movingTime, Ease::EaseOutExpo);
    co_await Wait(movingTime + 0.02f);
    SetWorld(scene.randomBoxPanel, subPosition_);
    SetWorld(shop, mainPosition_);
    onMoving = false;
}

}  // namespace mw
