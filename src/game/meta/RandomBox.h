// The random box panel: has a box drawn by the shop's rules (ShopRules::DrawBox), saves, and
// plays the opening (a laser machine cuts a stone that reddens and bursts) before the
// won item is shown in its rarity frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"

namespace mw {

class Image;
class Object;
class RectTransform;
class SpriteAnimator;
class TextLocalizerUI;

class RandomBox : public Component, public Singleton<RandomBox> {
public:
    // Seconds (scaled) of the opening's steps.
    static constexpr float kMachineTime = 0.416f;
    static constexpr float kRedStep = 0.05f;
    static constexpr float kBurstTime = 0.135f;
    static constexpr float kPulseStep = 0.02f;

    // Item ids by rarity, built on the panel's first frame from the menu's rarity table.
    std::vector<int32_t> normalItems, rareItems, uniqueItems, legendItems;

    // ---- set in the scene (required unless it says optional) ----
    Object* laserMachine = nullptr;
    Object* openEffect = nullptr;
    Object* okButton = nullptr;
    Image* stoneImage = nullptr;
    Image* slotImage = nullptr;
    SpriteAnimator* anim = nullptr;   // the won item's preview
    RectTransform* itemImage = nullptr;
    // Optional: the won item's name and rarity, shown with its frame.
    TextLocalizerUI* itemNameText = nullptr;
    TextLocalizerUI* rarityText = nullptr;

    bool onEffect = false;  // the won item is a beam effect and its picture pulses

    // What the last draw gave.
    struct Result {
        int32_t rarity = 0;
        int32_t id = 0;
        bool isWeapon = true;
        bool isNew = false;
    };
    std::optional<Result> lastResult;

    // The builder's last step for the panel: every required reference is there.
    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    void Start() override;

    // Resets the panel, starts the opening and draws. False, with nothing changed, when the drawn
    // rarity has no item.
    bool BoxOpen(bool isBasic);
    // The draw, the grant, the save and the result display, all in this step. False, with nothing
    // granted or saved, when the drawn rarity has no item.
    bool Draw(bool isBasic);


private:
    void SortItems();
    void ShowResultTexts(bool on);
    Sequence Opening();
    Sequence ResultPulse();

    bool sorted_ = false;
    SequenceRef opening_;
    SequenceRef pulse_;
};

}  // namespace mw
