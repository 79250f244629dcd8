// The end-of-game screen every mode shares: settles the game into the player's progress and saves
// once, then plays the results (score, coins, jewels, experience, new record, promotion), with the
// dormant revive offer. Each mode's panel says which manager it reads, which record list it keeps,
// how a score turns into experience and where Retry goes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "engine/Wiring.h"
#include "game/modes/GameModes.h"
#include "game/replay/ReplayStore.h"

namespace mw {

class Image;
class Object;
class RectTransform;
class Text;

class GameManagerBase;
class PlayerStore;

class ResultPanelBase : public Component {
public:
    // Scene references, all required: set by its builder, checked when the scene is built.
    Image* backgroundImage = nullptr;  // full-screen black dimmer
    Object* mainPanel = nullptr;
    Text* resultScoreText = nullptr;
    Object* newRecordPanel = nullptr;
    Text* newRecordText = nullptr;
    Text* earnedCoinText = nullptr;
    Text* earnedJewelText = nullptr;
    Object* errorMessagePanel = nullptr;
    Text* errorMessageText = nullptr;
    Object* errorMessageButton = nullptr;
    Object* promotionPanel = nullptr;
    RectTransform* promotionEffect = nullptr;
    Image* classImage = nullptr;
    Text* classText = nullptr;
    Text* levelText = nullptr;
    RectTransform* expGauge = nullptr;  // anchored x from -100 (empty) to 0 (full)
    Image* reviveBackgroundImage = nullptr;
    Object* revivePanel = nullptr;
    Object* reviveInnerPanel = nullptr;
    Text* reviveCount = nullptr;
    Object* bubble = nullptr;
    Object* selectAd = nullptr;
    Object* selectJewel = nullptr;
    Object* retryButton = nullptr;  // hidden while a replay is watched
    Object* mainMenuButton = nullptr;  // then takes Retry's place

    bool isNewRecord = false;
    int32_t resultScore = 0;
    bool isPromotion = false;
    int32_t beforeExp = 0, afterExp = 0, earnedExp = 0, beforeLevel = 1;
    // The game's one revive is used up from the start, so the revive offer stays dormant.
    bool revived = true;
    float currentCount = 0.f;  // revive countdown, scaled seconds
    bool selectedAd = false;

    // Coins and jewels won in this game, as settled.
    int32_t earnedCoin() const { return earnedCoin_; }
    int32_t earnedJewel() const { return earnedJewel_; }

    // The builder's last step: every scene reference above is there (see engine/Wiring.h).
    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    void Awake() override;
    void OnEnable() override;

    // Called by the game manager after it activated this object.
    void GameOver();
    void RetryButton();
    void MainMenuButton();
    void PromotionPanelClose();
    void ErrorMessageOn();
    void ErrorMessageOff();
    void ReviveOnButton();
    void ReviveOffButton();

    // The rule of the new-record table: inserts `score` into the best three (best first) with
    // strictly-greater comparisons; true when it became the best.
    static bool InsertScore(std::array<int32_t, 3>& scores, int32_t score);
    // One step of the counting texts: the next shown value on the way from `shown` to `target`.
    static int32_t CountStep(int32_t shown, int32_t target);
    // The experience gauge's step while `shown` of `earned` has been shown.
    static int32_t ExpStep(int32_t shown, int32_t earned);

    // What a mode's panel says of its own game. Manager, records, experience, Retry and
    // replays come from the entry of the mode being played (the table of modes); `mode` is the one
    // taken where the scene is none of the table's.
    struct Rules {
        GameMode mode;
        // Plays its rewarded advertisement; empty while the ads flow is switched off, and then
        // the revive offer asks for jewels.
        const std::function<void()>* rewardedAd;
    };

protected:
    explicit ResultPanelBase(const Rules& rules) : rules_(rules) {}

private:
    void ScoreCheck();
    void DataSave();
    // Hands the finished game's replay, if it was recorded, to the replay store.
    void KeepReplay();
    void PlaceGauge(int32_t exp, int32_t max);
    Sequence Phase1();
    Sequence Counting(Text* text, int32_t target);
    Sequence ScoreCounting();
    Sequence ExpGauge();
    Sequence NewRecordFlash();
    Sequence Promotion();
    Sequence ReviveOffer();
    Sequence ReviveCountdown();
    Sequence CloseRevive();
    static Sequence Bobbing(Object* target);

    const GameModeEntry& Mode() const { return ModeHere(rules_.mode); }
    GameManagerBase* Manager() const { return Mode().manager(); }
    std::array<int32_t, SaveClass::kScoreSlots>& Records(PlayerStore& store);

    const Rules& rules_;
    int32_t earnedCoin_ = 0;
    int32_t earnedJewel_ = 0;
    // Progress to count against when nothing is settled: a watched replay (a copy of the store's)
    // or a game without the menu's store.
    int32_t shownLevel_ = 1, shownExp_ = 0;
    std::array<int32_t, 3> shownScores_{};
};

}  // namespace mw
