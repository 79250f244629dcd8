// One entry of the shop's lists.
#include "game/meta/Item.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/MainMenu.h"

namespace mw {

void Item::CheckSceneReferences(bool isEffect, Wiring::OnMissing onMissing) {
    Wiring w("Item", onMissing);
    w.Require("itemName", itemName)
        .Require("slotImage", slotImage)
        .Require("anim", anim)
        .Require("equipButton", equipButton)
        .Require("ingButton", ingButton)
        .Require("buyButton", buyButton)
        .Require("price", price)
        .Require("priceIcon", priceIcon)
        .Require("itemNameKey", itemNameKey);
    // Only effect entries have a beam preview, and Pulse writes through effectTransform without a
    // null test, so the reference is demanded for them alone.
    if (isEffect) w.Require("effectTransform", effectTransform);
    w.Done();
}

void Item::ItemButton() {
    MainMenu* menu = MainMenu::instance;
    if (!menu) return;
    if (currentPhase == kNotOwned) menu->PurchaseItem(isWeapon, itemIndex);
    else if (currentPhase == kOwned) menu->ButtonChange(isWeapon, itemIndex);
}

// The buttons and price are used without null tests, so CheckSceneReferences has to pass first. A
// phase outside 0 to 2 would hide all three buttons and the price.
void Item::SetPhase(int32_t phase) {
    currentPhase = phase;
    ingButton->SetActive(phase == kEquipped);
    equipButton->SetActive(phase == kOwned);
    buyButton->SetActive(phase == kNotOwned);
    // An item the player has needs no price.
    price->object().SetActive(phase == kNotOwned);
    priceIcon->SetActive(phase == kNotOwned);
}

void Item::LaserEffect() {
    // ItemButton hands this flag to the menu along with the index; cleared, the index counts as an
    // effect's, not a weapon's.
    isWeapon = false;
    StartSequence(Pulse());
}

// Runs without an end, one round of four heights taking about 4 x 0.02 = 0.08 s.
Sequence Item::Pulse() {
    static constexpr float heights[] = {1.1f, 0.9f, 1.0f, 0.9f};
    for (;;) {
        for (float h : heights) {
            effectTransform->localScale.y = h;
            co_await Wait(kPulseStep);
        }
    }
}

}  // namespace mw
