// One entry of the shop's lists.
#include "game/meta/Item.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/meta/MainMenu.h"

namespace mw {

void Item::ItemButton() {
    MainMenu* menu = MainMenu::instance;
    if (!menu) return;
    if (currentPhase == kNotOwned) menu->PurchaseItem(isWeapon, itemIndex);
    else if (currentPhase == kOwned) menu->ButtonChange(isWeapon, itemIndex);
}

void Item::SetPhase(int32_t phase) {
    currentPhase = phase;
    if (ingButton) ingButton->SetActive(phase == kEquipped);
    if (equipButton) equipButton->SetActive(phase == kOwned);
    if (buyButton) buyButton->SetActive(phase == kNotOwned);
}

void Item::LaserEffect() {
    isWeapon = false;
    StartSequence(Pulse());
}

Sequence Item::Pulse() {
    static constexpr float heights[] = {1.1f, 0.9f, 1.0f, 0.9f};
    for (;;) {
        for (float h : heights) {
            if (effectTransform) effectTransform->localScale.y = h;
            co_await Wait(kPulseStep);
        }
    }
}

}  // namespace mw
