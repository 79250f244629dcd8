/*
 * Adds a hit-point bar and kill rewards to the shared damage rules. The base class calls
 * HpBarSetting through HpChanged after a survived hit, and MeteoriteDestory after a fatal one. The
 * latter ends in DropAndLeave, which switches the object off.
 */
#include "game/enemies/Meteorite.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/Player.h"
#include "game/enemies/EnemyEffects.h"
#include "game/enemies/pools/O_BigBangEffect.h"
#include "game/skills/LevelUpPanel.h"

namespace mw {

const AttackStats* Meteorite::Stats() const { return Player::instance; }

GameManager* Meteorite::Manager() const { return GameManager::instance; }

LevelUpPanel* Meteorite::SkillPanel() const { return LevelUpPanel::instance; }

// Both ends are checked, so with hpBarPart at 2 the fill needs at least four parts.
SpritePart* Meteorite::HpBarPiece(int piece) const {
    if (!sr || hpBarPart < 0 || static_cast<size_t>(hpBarPart + piece) >= sr->parts.size()) return nullptr;
    return &sr->parts[static_cast<size_t>(hpBarPart + piece)];
}

// The fill is set before both pieces are hidden, because HpBarSetting may make them visible.
void Meteorite::ActivationBase() {
    MeteoriteBase::ActivationBase();
    HpBarSetting();
    for (int piece : {0, 1})
        if (SpritePart* p = HpBarPiece(piece)) p->visible = false;
}

void Meteorite::HpBarSetting() {
    if (maxHp > currentHp)
        for (int piece : {0, 1})
            if (SpritePart* p = HpBarPiece(piece)) p->visible = true;
    // 30 of 120 points gives 0.25; overkill is held at 0, and a zero maximum skips the division.
    if (SpritePart* fill = HpBarPiece(1)) fill->localScale.x = maxHp > 0 ? std::max(currentHp, 0.f) / maxHp : 0.f;
}

void Meteorite::MeteoriteDestory() {
    if (!object().activeInHierarchy()) return;
    ++destroyedCount;
    Player* p = Player::instance;
    if (p) p->AddCombo();
    ExplosionEffect();
    LevelUpPanel* panel = SkillPanel();
    // The one-in-two draw happens just when the skill is owned.
    if (panel && panel->Level(Skill::BigBang) >= 1 && Random::Range(0, 1) == 0) BigBangEffect();
    if (GameManager* gm = Manager()) {
        gm->currentExp += static_cast<float>(exp);
        float bonus = p ? p->comboBonusScore : 1.f;
        // A score of 10 with a bonus of 1.5 adds 45; fractions are cut off.
        gm->currentScore += static_cast<int32_t>(bonus * static_cast<float>(score * 3));
    }
    DropAndLeave();
}

void Meteorite::BigBangEffect() {
    EnemyEffects::Shake(0.2f, 1.f);
    EnemyEffects::Show(EnemyEffects::Take<O_BigBangEffect>(), transform().position(), EnemyEffects::RandomTurn(90.f, 4));
}

}  // namespace mw
