// One entry of the shop's lists: a weapon or a beam effect with its rarity frame, animated
// preview, name, price and the one button of its state (buy, equip or the in-use marker).
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"

namespace mw {

class Image;
class Object;
class SpriteAnimator;
class Text;
class TextLocalizerUI;
class Transform;

class Item : public Component {
public:
    static constexpr int32_t kEquipped = 0;
    static constexpr int32_t kOwned = 1;
    static constexpr int32_t kNotOwned = 2;
    // Seconds (scaled) between two heights of an effect preview's pulse.
    static constexpr float kPulseStep = 0.02f;

    int32_t itemIndex = 0;

    // ---- set in the entry template (required; effectTransform only on effect entries) ----
    Text* itemName = nullptr;
    Image* slotImage = nullptr;
    SpriteAnimator* anim = nullptr;
    Object* equipButton = nullptr;
    Object* ingButton = nullptr;
    Object* buyButton = nullptr;
    Text* price = nullptr;
    Object* priceIcon = nullptr;  // shown with the price, only while the item can be bought
    TextLocalizerUI* itemNameKey = nullptr;
    Transform* effectTransform = nullptr;  // the beam preview of an effect entry

    int32_t currentPhase = kNotOwned;
    bool isWeapon = true;  // cleared by the effect preview

    // The template's last step: every required reference is there.
    void CheckSceneReferences(bool isEffect, Wiring::OnMissing onMissing = Wiring::Default());

    // The entry's button: buys in phase 2, equips in phase 1, nothing in phase 0.
    void ItemButton();
    // Starts the effect preview's pulse; it runs while the entry is active.
    void LaserEffect();
    // Sets the phase and shows its button alone.
    void SetPhase(int32_t phase);

private:
    Sequence Pulse();
};

}  // namespace mw
