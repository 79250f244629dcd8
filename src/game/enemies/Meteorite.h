// The enemy meteorite of the original mode: on top of the shared damage model, a hit-point bar,
// and score, experience and combo when it is destroyed. Movement is left to the movers.
#pragma once

#include <cstdint>

#include "game/core/GameManager.h"  // complete, for the covariant Manager()
#include "game/enemies/MeteoriteBase.h"

namespace mw {

class LevelUpPanel;
struct SpritePart;

class Meteorite : public MeteoriteBase {
public:
    // scene; where the hit-point bar sits among the parts of `sr`: its back plate, then its fill
    // (scaled horizontally). Hidden until the meteorite is damaged; -1 for none.
    int hpBarPart = -1;
    int32_t score = 0;
    int32_t exp = 0;

    void HpBarSetting();
    // The bar's back plate (0) or fill (1), or null without a bar.
    SpritePart* HpBarPiece(int piece) const;
    // Destroys the meteorite with combo, effects, score, experience and drops.
    void MeteoriteDestory() override;
    void BigBangEffect();

protected:
    const AttackStats* Stats() const override;
    // The mode this meteorite plays in: the manager that takes its rewards and crashes, and the
    // level-up panel whose skills it reads (the tutorial's meteorite names its own).
    GameManager* Manager() const override;
    virtual LevelUpPanel* SkillPanel() const;
    // White sprite, bar set and hidden.
    void ActivationBase() override;
    void HpChanged() override { HpBarSetting(); }
};

}  // namespace mw
