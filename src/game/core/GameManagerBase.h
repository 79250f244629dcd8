// What every mode's game manager shares: lives and their icons, score, coins and jewels, the HUD's
// life and score panels in both layouts, the countdown, pause, game over, revive and scene changes
// behind the loading panel. Each mode's manager adds its own panels and values through the hooks.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"
#include "game/core/GameHud.h"
#include "game/modes/GameModes.h"

namespace mw {

class AudioSource;
class CircleCollider2D;
class Object;
class RectTransform;
class Text;
class WatchBase;

class GameManagerBase : public Component {
public:
    // Gives an element the anchors and pivot of its inverted-layout template, keeping it where that
    // template is (the HUD's parts outside the manager use it too).
    static void TakePlace(RectTransform* obj, RectTransform* place);

    int32_t screenWidth = 0, screenHeight = 0;
    int32_t realWidth = 0, realHeight = 0;
    int32_t intervalWidth = 0, intervalHeight = 0;
    bool onGame = true;
    // The countdown is over and the HUD came in.
    bool hudShown() const { return hudShown_; }
    int32_t maxLife = 5;
    int32_t currentLife = 5;
    int32_t currentScore = 0;
    int32_t currentCoin = 0;
    int32_t currentJewel = 0;

    // Scene references, all required: set by the scene builder, checked when the scene is built.
    CircleCollider2D* planetCollider = nullptr;
    Object* planet = nullptr;
    std::array<Object*, 2> weapons{};
    AudioSource* mainBgm = nullptr;
    Object* stoneCleaner = nullptr;
    GameHud hud;  // handed over whole by the builder

    std::vector<Object*> lifes;      // life icons shown, oldest first
    std::vector<Object*> voidLifes;  // empty-life icons shown, oldest first
    std::string loadingTipKey;       // the key last shown on the loading tip

    // The builder's last step (see engine/Wiring.h). Test scenes that leave the HUD out on purpose
    // pass StandIn.
    virtual void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    float infoTextBefore = 0.f, infoTextAfter = 0.f, infoTextDistance = 0.f;  // play-area pixels
    float infoTextDelay = 1.4f;  // scaled seconds an info text stays
    bool uiNegative = false;
    Vec2 lifePanelPosition, scorePanelPosition;

    // Times GameOver ran in this game (diagnostics and tests).
    int32_t gameOverCount = 0;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    virtual void FirstSetting();
    void LifeSetting();
    void ScoreSetting();
    // Slides an info text in and out (about 4.1 s of scaled time).
    Sequence InfoText(RectTransform* rect);
    // Takes `damage` lives; the one that takes the last life ends the game. Does nothing once no
    // life is left, so two hits in one step give one game over.
    void Crashed(int32_t damage);
    // Hits the planet took (meteorites and lasers that reached it), with lives left or not.
    int32_t hitsTaken = 0;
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

    // Called each frame after the letterbox has fitted the screen: when the play area changed
    // size (a resized window, full screen), every sliding HUD element is put back on its way
    // between its home and its waiting place of the new size, whatever moment of its slide it
    // is at.
    void FollowPlayArea();

protected:
    // The references every mode built on this manager needs besides the HUD, and the HUD's parts
    // this mode has (by default those of a mode with results and no levels).
    virtual void CheckCore(Wiring& w);
    virtual void CheckHud(Wiring& w);
    // What the last life lost leads to: by default the game's end.
    virtual void LastLifeLost();
    // Where the corner buttons wait before sliding in: by default one play-area height up.
    virtual void PlaceCornerButtons();
    // The game was paused (true) or resumed.
    virtual void OnPausedChanged(bool /*paused*/) {}
    // Moves a HUD element's world position by (dx, dy).
    static void ShiftWorld(RectTransform* r, float dx, float dy);
    // The mode this manager plays when its scene is none of the table of modes (a test's fixture);
    // in a mode's scene, Retry loads what that mode's entry says.
    virtual GameMode OwnMode() const = 0;
    // Called once the game-over effect has ended, with the result panel shown.
    virtual void ShowResults() = 0;
    // The mode's own HUD on the first frame, after the life and score panels have been placed:
    // `height` is the play area's, `sign` +1 in the normal layout, -1 in the inverted one.
    virtual void PrepareModeHud(float /*height*/, float /*sign*/) {}
    // The mode's value watches besides the score's.
    virtual void WatchModeValues() {}
    // The mode's own panels sliding in (opening) or out, and their resting places once in.
    virtual void MoveModePanels(bool /*opening*/, float /*height*/, float /*sign*/) {}
    virtual void SettleModePanels() {}
    // The mode's skill objects hidden at a game over and shown again at a revive.
    virtual void ShowSkillObjects(bool /*on*/) {}
    // Called when the countdown has ended, next to the panels opening.
    virtual void OnCountdownEnd() {}
    // True when the info text is put back at its places between and after its two moves.
    virtual bool PlacesInfoText() const { return false; }

    float LayoutSign() const { return uiNegative ? -1.f : 1.f; }

    // The HUD elements that slide in at the start and out at the end. Each waits `dir` play-area
    // heights from its home (+1 above, -1 below) and moves as a fraction of that height, so its
    // place follows its anchors when the screen changes size. The panels and the corner buttons
    // move with their own eases.
    enum SlideGroup { kPanels = 0, kCorner = 1 };
    // Registers an element standing at its home now (or, with `parked`, one height away already).
    void AddSlide(RectTransform* r, float dir, SlideGroup group, bool parked = false);
    // Slides a group from its current place to `away` (0 home, 1 waiting) over `seconds`.
    void SlideGroupTo(SlideGroup group, float away, float seconds, Ease ease);
    // Puts a group exactly at `away`.
    void SetGroupAway(SlideGroup group, float away);
    // Where a registered element's home is in the world now (its x and y in play-area pixels).
    Vec2 SlideHome(RectTransform* r) const;
    // The play area changed size: the mode refreshes what it keeps in pixels.
    virtual void OnPlayAreaChanged() {}

private:
    struct Slide {
        RectTransform* rect;
        Vec2 home;  // anchored position at home, canvas units
        float dir;
        SlideGroup group;
    };
    std::vector<Slide> slides_;
    std::array<float, 2> away_{1.f, 1.f};
    std::array<uint64_t, 2> slideTween_{};
    int32_t fittedWidth_ = 0, fittedHeight_ = 0;
    // The screen's and the letterboxed play area's sizes and the margins between them.
    void ReadPlayArea();
    void ApplySlides();
    // Canvas units in one play-area height at the current scale.
    static float HeightUnits(const RectTransform* r);

    std::shared_ptr<WatchBase> scoreWatch_;
    bool hudShown_ = false;  // the countdown is over and the HUD came in
};

namespace hud {
// The HUD moves a game manager makes (both tolerate a missing element).
void MoveY(RectTransform* r, float dy, float seconds, Ease ease);
Vec2 WorldXY(RectTransform* r);
}  // namespace hud

}  // namespace mw
