/*
 * Turns experience into levels and places the experience and skills panels for the shared manager
 * in GameManagerBase. The base calls in through hooks: PrepareModeHud measures the panels at home
 * before they are moved away, WatchModeValues ties the gauge to currentExp, and OnPlayAreaChanged
 * renews the stored pixel positions. A full gauge runs ExpBarSetting's level-up branch, which
 * raises the upgrade flag, opens the level-up panel and slides in the info text. UpgradeFlag and
 * Panel are virtual, so a derived mode can supply its own.
 */
#include "game/core/GameManager.h"

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Player.h"
#include "game/meta/ResultPanel.h"
#include "game/presentation/WidgetHelpers.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/Subweapon.h"

namespace mw {

using hud::MoveY;
using hud::WorldXY;

void GameManager::CheckCore(Wiring& w) {
    GameManagerBase::CheckCore(w);
    w.Require("subweapon", subweapon).Require("thirdParty", thirdParty);
}

void GameManager::CheckHud(Wiring& w) { hud.Check(w); }

LevelUpPanel* GameManager::Panel() const { return LevelUpPanel::instance; }

// Runs from the base's Awake. The upgrade flag is a static by default and outlives the scene, so a
// game left in the middle of a level-up would otherwise start the next one with a frozen gauge.
void GameManager::FirstSetting() {
    GameManagerBase::FirstSetting();
    UpgradeFlag() = false;
    maxExp = 50.f;
    currentLevel = 1;
    currentExp = 0.f;
    currentThirdPartyLevel = 0;
}

// Called from Start with the panels still at home. TakePlace has to come first in the inverted
// layout, because the positions stored and the slides registered below are those of wherever the
// panels stand now.
void GameManager::PrepareModeHud(float height, float sign) {
    if (uiNegative) {
        TakePlace(hud.negativeExpObj, hud.negativeExpPosition);
        TakePlace(hud.negativeSkillsObj, hud.negativeSkillsPosition);
    }
    expPanelPosition = WorldXY(hud.expPanel);
    skillsPanelPosition = WorldXY(hud.skillsPanel);
    if (LevelUpPanel* panel = Panel()) {
        if (hud.expGaugePosition) panel->originalExpPosition = WorldXY(hud.expGaugePosition);
        if (hud.skillsIconPosition) panel->originalSkillPosition = WorldXY(hud.skillsIconPosition);
        panel->uiNegative = uiNegative;
    }
    // The bottom panels start on the other side of the screen from the top ones.
    AddSlide(hud.expPanel, -sign, kPanels);
    AddSlide(hud.skillsPanel, -sign, kPanels);
    (void)height;

    // Moving by -infoTextDistance takes a text from the hidden x to the shown one: hidden 900 and
    // shown 600 give 300. The distance is also kept in canvas units, which stay valid when the
    // scale changes. levelUpText gives up its marker place here and goes to the hidden x.
    if (hud.comboBonusText && hud.levelUpText) {
        infoTextBefore = WorldXY(hud.comboBonusText).x;
        infoTextAfter = WorldXY(hud.levelUpText).x;
        infoTextDistance = infoTextBefore - infoTextAfter;
        infoTextUnits_ = infoTextDistance / PixelsPerUnit(hud.comboBonusText);
        Vec3 p = hud.levelUpText->transform().position();
        hud.levelUpText->transform().SetPosition({infoTextBefore, p.y, p.z});
    }
}

// Measures the scale by moving the element one canvas unit to the right, reading how far it went
// in the world, and putting it back. A result of zero or less becomes 1, so the division in
// PrepareModeHud stays defined.
float GameManager::PixelsPerUnit(RectTransform* r) {
    const Vec2 a = WorldXY(r);
    const Vec2 anchored = r->anchoredPosition();
    r->SetAnchoredPosition({anchored.x + 1.f, anchored.y});
    const float ppu = WorldXY(r).x - a.x;
    r->SetAnchoredPosition(anchored);
    return ppu > 0.f ? ppu : 1.f;
}

// Runs after ApplySlides has put the panels on their way for the new size, so they may be in
// mid-slide. SlideHome removes the slide's offset from their positions.
void GameManager::OnPlayAreaChanged() {
    expPanelPosition = SlideHome(hud.expPanel);
    skillsPanelPosition = SlideHome(hud.skillsPanel);
    // The level-up panel brings its blocks back to homes inside these panels.
    auto homeIn = [this](RectTransform* place, RectTransform* panel) {
        // Keeps the place's offset from its panel and applies it to the panel's home. With the
        // place at y 700, the panel at 500 and its home at 100, the result is 300.
        const Vec2 at = WorldXY(place), panelAt = WorldXY(panel), panelHome = SlideHome(panel);
        return Vec2{at.x - panelAt.x + panelHome.x, at.y - panelAt.y + panelHome.y};
    };
    if (LevelUpPanel* panel = Panel()) {
        if (hud.expGaugePosition) panel->originalExpPosition = homeIn(hud.expGaugePosition, hud.expPanel);
        if (hud.skillsIconPosition) panel->originalSkillPosition = homeIn(hud.skillsIconPosition, hud.skillsPanel);
    }
    if (hud.comboBonusText) {
        infoTextBefore = WorldXY(hud.comboBonusText).x;
        // levelUpText no longer marks the shown x, so that x is worked out again from the stored
        // units: 600 units at 0.5 pixels each give 300 pixels left of the hidden x.
        infoTextDistance = infoTextUnits_ * PixelsPerUnit(hud.comboBonusText);
        infoTextAfter = infoTextBefore - infoTextDistance;
    }
}

void GameManager::WatchModeValues() {
    // Code that grants experience just changes currentExp; the gauge and a level-up follow from
    // the watch. A change of maxExp alone does not trigger it.
    expWatch_ = object().Watch<float>([this] { return currentExp; }, [this](const float&) { ExpBarSetting(); });
}

void GameManager::ExpBarSetting() {
    // The fill's x runs from -100 (empty) to 0 (full): 25 of 50 gives -50. While the flag is up
    // the gauge keeps its place, so the reset of currentExp below does not empty it during the
    // level-up.
    if (!UpgradeFlag() && hud.expGauge) hud.expGauge->SetAnchoredPosition({currentExp / maxExp * 100.f - 100.f, 0.f});
    if (currentExp >= maxExp && onGame) {
        if (hud.expGauge) hud.expGauge->SetAnchoredPosition({0.f, 0.f});
        UpgradeFlag() = true;
        // Experience beyond maxExp is dropped, not carried over.
        currentExp = 0.f;
        currentLevel += 1;
        // The level has already been raised here: level 2 needs 60, level 9 needs 130, and from
        // level 10 each level adds 1, starting at 131.
        maxExp += currentLevel < 10 ? 10.f : 1.f;
        // The factor compounds: ten level-ups multiply the damage by about 1.63.
        if (Player::instance) Player::instance->currentDamage *= 1.05f;
        LeveledUp();
        if (LevelUpPanel* panel = Panel()) panel->LevelUp();
        if (hud.levelUpText) StartSequence(InfoText(hud.levelUpText));
    }
}

void GameManager::MoveModePanels(bool opening, float height, float sign) {
    // The experience and skill panels slide with the life and score panels (see AddSlide).
    (void)sign;
    // Only the combo panel needs a move of its own, sideways by one play-area height and only on
    // closing. Its 2 s and its ease match those of the base's panel group.
    if (!opening && Player::instance && Player::instance->comboPanel)
        Tween::MoveXBy(*Player::instance->comboPanel, height, 2.f, Ease::EaseInExpo);
}

void GameManager::SettleModePanels() {}

void GameManager::ShowSkillObjects(bool on) {
    // Skill objects come back at a revive only if the player had gained them; at level 0 they are
    // left as they are.
    if (Subweapon::instance && Subweapon::instance->currentSubweaponLevel > 0) SetActive(subweapon, on);
    if (currentThirdPartyLevel > 0) SetActive(thirdParty, on);
    // Hidden at a game over: a skill choice still open closes with them.
    if (!on && LevelUpPanel::instance) LevelUpPanel::instance->EndOfGame();
}

void GameManager::OnPausedChanged(bool paused) {
    if (LevelUpPanel::instance) LevelUpPanel::instance->SetInfoHidden(paused);
}

void GameManager::ShowResults() {
    if (ResultPanel::instance) ResultPanel::instance->GameOver();
}

}  // namespace mw
