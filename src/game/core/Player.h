// The player's attack statistics that skills raise and meteorites read, and the kill combo.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"
#include "game/core/AttackStats.h"

namespace mw {

class Object;
class RectTransform;
class SpriteRenderer;
class Text;
class WatchBase;

class Player : public Component, public Singleton<Player>, public AttackStats {
public:
    // "scene": set by the scene builder, required, checked when the scene is built.
    Object* movableAreaExpansionObj = nullptr;   // scene
    std::array<SpriteRenderer*, 4> areas{};      // scene
    std::array<Object*, 2> comboBonusEffects{};  // scene
    int32_t blackholeCount = 1;
    float blackholeDelay = 8.f;  // scaled seconds
    Object* comboPanel = nullptr;   // scene
    float maxComboDelay = 3.f;      // scaled seconds
    float multipleMaxComboDelay = 0.33333334f;
    float comboDelay = 0.f;         // scaled seconds left in the combo window
    int32_t currentCombo = 0;
    Text* comboText = nullptr;      // scene
    RectTransform* comboBox = nullptr;  // scene: the 32-wide time bar
    float comboBonusScore = 1.f;
    Vec2 originalComboTextPosition;
    Vec2 popUpComboTextPosition;

    // The builder's last step (see engine/Wiring.h); test scenes without the HUD pass StandIn.
    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddCombo();
    void ComboUISetting();
    Sequence MovableAreaExpansion();
    Sequence BlackholeOn();

private:
    Sequence PopComboText();
    std::shared_ptr<WatchBase> comboWatch_;
};

}  // namespace mw
