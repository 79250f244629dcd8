// Owns one game of the original mode: on top of what every mode's manager does, experience and
// level with their gauge and level-ups, the experience and skills panels, and the skill objects
// that a game over hides.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "game/core/GameManagerBase.h"

namespace mw {

class LevelUpPanel;

class GameManager : public GameManagerBase, public Singleton<GameManager> {
public:
    // True from a level-up until the level-up panel has slid in; the gauge is not redrawn meanwhile.
    static inline bool onUpgrade = false;

    int32_t currentLevel = 1;
    float maxExp = 50.f;
    float currentExp = 0.f;
    int32_t currentThirdPartyLevel = 0;

    // Scene references besides the shared ones, all required.
    Object* subweapon = nullptr;
    Object* thirdParty = nullptr;

    Vec2 expPanelPosition, skillsPanelPosition;

    void FirstSetting() override;
    void ExpBarSetting();

protected:
    void CheckCore(Wiring& w) override;
    void CheckHud(Wiring& w) override;
    // What a mode built on this manager changes: its own level-up flag and level-up panel, and
    // what a level-up leads to.
    virtual bool& UpgradeFlag() { return onUpgrade; }
    virtual LevelUpPanel* Panel() const;
    virtual void LeveledUp() {}
    GameMode OwnMode() const override { return GameMode::Original; }
    void ShowResults() override;
    void PrepareModeHud(float height, float sign) override;
    void WatchModeValues() override;
    void MoveModePanels(bool opening, float height, float sign) override;
    void SettleModePanels() override;
    void ShowSkillObjects(bool on) override;
    void OnPausedChanged(bool paused) override;
    void OnPlayAreaChanged() override;

private:
    // Play-area pixels per canvas unit of a HUD element's parent.
    static float PixelsPerUnit(RectTransform* r);
    std::shared_ptr<WatchBase> expWatch_;
    float infoTextUnits_ = 0.f;  // the info texts' travel in canvas units
};

}  // namespace mw
