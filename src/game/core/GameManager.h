// Owns one game of the original mode: lives, score, experience and level, the HUD, the countdown,
// pause, game over, revive and scene changes behind the loading panel.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"
#include "game/core/GameHud.h"

namespace mw {

class AudioSource;
class CircleCollider2D;
class LevelUpPanel;
class Object;
class RectTransform;
class Text;
class WatchBase;

class GameManager : public Component, public Singleton<GameManager> {
public:
    // True from a level-up until the level-up panel has slid in; the gauge is not redrawn meanwhile.
    static inline bool onUpgrade = false;

    int32_t screenWidth = 0, screenHeight = 0;
    int32_t realWidth = 0, realHeight = 0;
    int32_t intervalWidth = 0, intervalHeight = 0;
    bool onGame = true;
    int32_t maxLife = 5;
    int32_t currentLife = 5;
    int32_t currentScore = 0;
    int32_t currentLevel = 1;
    float maxExp = 50.f;
    float currentExp = 0.f;
    int32_t currentCoin = 0;
    int32_t currentJewel = 0;
    int32_t currentThirdPartyLevel = 0;

    // Scene references, all required: set by the scene builder, checked when the scene is built.
    CircleCollider2D* planetCollider = nullptr;
    Object* planet = nullptr;
    std::array<Object*, 2> weapons{};
    Object* subweapon = nullptr;
    Object* thirdParty = nullptr;
    AudioSource* mainBgm = nullptr;
    Object* stoneCleaner = nullptr;
    GameHud hud;  // handed over whole by the builder

    std::vector<Object*> lifes;      // life icons shown, oldest first
    std::vector<Object*> voidLifes;  // empty-life icons shown, oldest first
    std::string loadingTipKey;       // the key last shown on the loading tip

    // The builder's last step (see engine/Wiring.h). Test scenes that leave the HUD out on purpose
    // pass StandIn.
    virtual void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    float infoTextBefore = 0.f, infoTextAfter = 0.f, infoTextDistance = 0.f;
    float infoTextDelay = 1.4f;  // scaled seconds an info text stays
    bool uiNegative = false;
    Vec2 lifePanelPosition, scorePanelPosition, expPanelPosition, skillsPanelPosition;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    virtual void FirstSetting();
    void LifeSetting();
    void ExpBarSetting();
    void ScoreSetting();
    // Slides an info text in and out (about 4.1 s of scaled time).
    Sequence InfoText(RectTransform* rect);
    void Crashed(int32_t damage);
    void Recovery();
    void UnlimitRecovery();
    void GameOver();
    Sequence GameoverEffect();
    void SendRevive();
    Sequence Revive();
    virtual Sequence UIOpening();
    Sequence UIClosing();
    void PauseButton();
    void ResumeButton();
    // The back key: resumes when paused, pauses while the game is on and its pause button shows.
    void OnBackKey();
    void RetryButton();
    void MainmenuButton();
    Sequence LoadAsynchronously(int32_t sceneIndex);
    Sequence StartingCountdown();

    // The loading gauge and text for a load progress (0 to 0.9 while loading).
    void ShowLoadProgress(float progress);

    // Times GameOver ran in this game (diagnostics and tests).
    int32_t gameOverCount = 0;

protected:
    // What a mode built on this manager changes: its own level-up flag and level-up panel, what a
    // level-up and the last life lost lead to, and where the corner buttons wait before sliding in.
    virtual bool& UpgradeFlag() { return onUpgrade; }
    virtual LevelUpPanel* Panel() const;
    virtual void LeveledUp() {}
    virtual void LastLifeLost();
    virtual void PlaceCornerButtons();

    // The references every mode built on this manager needs, besides the HUD.
    void CheckCore(Wiring& w);
    // Gives a HUD element the anchors, pivot and position of its inverted-layout placeholder.
    static void TakePlace(RectTransform* obj, RectTransform* place);
    // Moves a HUD element's world position by (dx, dy).
    static void ShiftWorld(RectTransform* r, float dx, float dy);

private:
    bool hudShown_ = false;  // the countdown is over and the HUD came in
    float LayoutSign() const { return uiNegative ? -1.f : 1.f; }
    std::shared_ptr<WatchBase> expWatch_, scoreWatch_;
};

}  // namespace mw
