/*
 * Settles a finished game and plays its results. While `revived` is false, GameOver starts the
 * revive offer instead; once it is true, the scores, level and earnings are settled first and the
 * recording is handed on. The sequences started by Phase1 then only replay that outcome, from
 * values the settlement left in members such as resultScore, beforeExp and earnedExp. A watched
 * replay takes the same path against copies in the panel, so the stored scores, level and coins
 * stay as they are.
 */
#include "game/meta/ResultPanelBase.h"

#include "engine/Log.h"
#include "engine/Saturating.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/ErrorFlash.h"
#include "game/core/GameManagerBase.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/Tiers.h"
#include "game/meta/SaveData.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/WidgetHelpers.h"
#include "game/online/ReplaySubmitter.h"
#include "game/replay/ReplaySession.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <string>

namespace mw {

namespace {

constexpr float kCountWait = 0.02f;  // scaled seconds between counting steps
constexpr int32_t kRevivePrice = 10;  // jewels

void SetAlpha(Image* img, float a) {
    img->color = {0, 0, 0, a};
}

std::string LevelLabel(int32_t level) { return "lv" + std::to_string(level); }

float ScreenW() { return static_cast<float>(Screen::width); }
float ScreenH() { return static_cast<float>(Screen::height); }

}  // namespace

void ResultPanelBase::CheckSceneReferences(Wiring::OnMissing onMissing) {
    // The sequences and buttons use these references without testing them for null, so a newly
    // added one belongs in this list too.
    Wiring("ResultPanel", onMissing)
        .Require("backgroundImage", backgroundImage)
        .Require("mainPanel", mainPanel)
        .Require("resultScoreText", resultScoreText)
        .Require("newRecordPanel", newRecordPanel)
        .Require("newRecordText", newRecordText)
        .Require("earnedCoinText", earnedCoinText)
        .Require("earnedJewelText", earnedJewelText)
        .Require("errorMessagePanel", errorMessagePanel)
        .Require("errorMessageText", errorMessageText)
        .Require("errorMessageButton", errorMessageButton)
        .Require("promotionPanel", promotionPanel)
        .Require("promotionEffect", promotionEffect)
        .Require("classImage", classImage)
        .Require("classText", classText)
        .Require("levelText", levelText)
        .Require("expGauge", expGauge)
        .Require("reviveBackgroundImage", reviveBackgroundImage)
        .Require("revivePanel", revivePanel)
        .Require("reviveInnerPanel", reviveInnerPanel)
        .Require("reviveCount", reviveCount)
        .Require("bubble", bubble)
        .Require("selectAd", selectAd)
        .Require("selectJewel", selectJewel)
        .Require("retryButton", retryButton)
        .Require("mainMenuButton", mainMenuButton)
        .Done();
}

void ResultPanelBase::Awake() {
    // True means there is no offer to make: GameOver goes straight to the settlement unless
    // something clears this after Awake.
    revived = true;
    backgroundImage->color = {0, 0, 0, 0};
    backgroundImage->object().SetActive(false);
    newRecordPanel->SetActive(false);
    promotionPanel->SetActive(false);
    revivePanel->SetActive(false);
}

void ResultPanelBase::OnEnable() {
    // Centred horizontally, one screen height above the centre: off-screen until it slides in.
    const Vec3 away{ScreenW() * 0.5f, ScreenH() * 0.5f + ScreenH(), 0.f};
    // The slide-in is a relative move by one screen height, so both panels must start from here
    // each time. On a screen 1080 high they wait at y = 1620 and come to rest at 540; without the
    // reset a second slide would begin at the centre and leave the screen.
    for (Object* o : {mainPanel, reviveInnerPanel}) {
        const float z = o->transform.position().z;
        o->transform.SetPosition({away.x, away.y, z});
    }
}

void ResultPanelBase::GameOver() {
    if (!revived) {
        StartSequence(ReviveOffer());
        return;
    }
    backgroundImage->object().SetActive(true);
    if (GameManagerBase* gm = Manager()) gm->hud.touchGuard->SetActive(true);
    // A watched replay shows its results and settles nothing; the way out is the menu.
    if (ReplaySession::watching()) {
        retryButton->SetActive(false);
        RectTransform* retry = retryButton->Get<RectTransform>();
        RectTransform* menu = mainMenuButton->Get<RectTransform>();
        // With the retry button hidden, the menu button takes its place.
        if (retry && menu) menu->SetAnchoredPosition(retry->anchoredPosition());
    }
    ReplaySession::GameEnded();
    // The order matters: DataSave must write the scores and level that ScoreCheck has just
    // changed, and KeepReplay passes on resultScore and records that already count this game.
    ScoreCheck();
    DataSave();
    KeepReplay();
    StartSequence(Phase1());
}

// ---- settlement ----

bool ResultPanelBase::InsertScore(std::array<int32_t, 3>& s, int32_t score) {
    // A score equal to one already kept changes nothing (else equalling the best would push the
    // third out with a copy of the first).
    if (std::find(s.begin(), s.end(), score) != s.end()) return false;
    // Only a new best returns true. With {100, 50, 20}, a score of 120 gives {120, 100, 50} and
    // true, while 70 gives {100, 70, 50} and false. A score of 0 against empty slots of 0 was
    // already turned away as a duplicate, so it is no record.
    if (score > s[0]) {
        s[2] = s[1];
        s[1] = s[0];
        s[0] = score;
        return true;
    }
    if (score > s[1]) {
        s[2] = s[1];
        s[1] = score;
    } else if (score > s[2]) {
        s[2] = score;
    }
    return false;
}

void ResultPanelBase::ScoreCheck() {
    GameManagerBase* gm = Manager();
    PlayerStore* store = PlayerStore::Current();
    resultScore = gm ? gm->currentScore : 0;
    // Decides where the results go: into the store, or into the shown copies when a replay is
    // watched or no store is open.
    const bool settles = store && !ReplaySession::watching();
    if (store && !settles) {
        shownScores_ = Records(*store);
        shownLevel_ = store->progress.level;
        shownExp_ = store->progress.exp;
    }
    // From here on the code writes through these references and need not know whether it changes
    // the store or the copies.
    std::array<int32_t, 3>& scores = settles ? Records(*store) : shownScores_;
    int32_t& level = settles ? store->progress.level : shownLevel_;
    int32_t& exp = settles ? store->progress.exp : shownExp_;

    isNewRecord = InsertScore(scores, resultScore);

    earnedExp = Mode().experience(resultScore);
    Log::Write(std::to_string(earnedExp));

    beforeExp = exp;
    // A level below 1 would make the first level's need, and the gauge's maximum, zero or
    // negative.
    beforeLevel = std::max<int32_t>(level, 1);
    level = beforeLevel;
    // 64 bits: a stored experience near the limit plus a large game must not wrap.
    int64_t e = static_cast<int64_t>(beforeExp) + earnedExp;
    // Level n needs n * 100 to pass, and the remainder carries over: level 3 with 250 and 400
    // earned makes 650, which passes 300 and ends at level 4 with 350. The test is strict, so
    // exactly 300 at level 3 stays at level 3.
    while (e > static_cast<int64_t>(level) * 100) {
        e -= static_cast<int64_t>(level) * 100;
        level += 1;
    }
    afterExp = static_cast<int32_t>(std::min<int64_t>(e, std::numeric_limits<int32_t>::max()));
    exp = afterExp;

    // Must follow the score and level changes above, because the promotion rule reads both from
    // the store.
    isPromotion = settles ? store->ClassUpCheck() : false;
    // Puts the gauge back to its state before the game, where the animation starts.
    PlaceGauge(beforeExp, beforeLevel * 100);
}

void ResultPanelBase::DataSave() {
    GameManagerBase* gm = Manager();
    // Read before the early returns, since the counters show the earnings even when nothing is
    // saved.
    earnedCoin_ = gm ? gm->currentCoin : 0;
    earnedJewel_ = gm ? gm->currentJewel : 0;
    PlayerStore* store = PlayerStore::Current();
    if (ReplaySession::watching()) {
        Log::Write("ResultPanel: a watched replay, results shown and not settled");
        return;
    }
    if (!store) {
        Log::Write("ResultPanel: no menu store, results shown but not saved");
        return;
    }
    store->progress.coin = SaturatingAdd(store->progress.coin, earnedCoin_);
    store->progress.jewel = SaturatingAdd(store->progress.jewel, earnedJewel_);
    if (SaveData* sd = SaveData::sd)
        sd->Save();
    else
        Log::Write("ResultPanel: no save manager, progress not saved");
}

void ResultPanelBase::KeepReplay() {
    std::optional<std::vector<uint8_t>> replay = ReplaySession::FinishRecording();
    if (!replay) return;
    PlayerStore* store = PlayerStore::Current();
    if (!store) {
        Log::Write("ResultPanel: no menu store, the replay is not kept");
        return;
    }
    // A new best goes to the mode's board when the board takes replays (sent off the main thread).
    ReplaySubmitter::AfterGame(Mode(), resultScore, *replay);
    // This test guards only the local copy; a mode that keeps none has still gone through
    // AfterGame above.
    if (!Mode().keepsReplays) return;
    ReplayStore::Keep(Mode().mode, resultScore, *replay, ReplayStore::RecordsOf(store->progress));
}

// Mode().records is a pointer to a member of the progress record, so the mode picks its score list
// without a branch per mode here.
std::array<int32_t, SaveClass::kScoreSlots>& ResultPanelBase::Records(PlayerStore& store) {
    // A mode that keeps no records counts against a copy that is never saved.
    return Mode().records ? store.progress.*Mode().records : shownScores_;
}

void ResultPanelBase::PlaceGauge(int32_t exp, int32_t max) {
    if (max <= 0) return;
    // The offset runs from -100 (empty) to 0 (full): 150 of 300 gives -50. The test above keeps a
    // maximum of zero from dividing.
    const float x = static_cast<float>(exp) / static_cast<float>(max) * 100.f - 100.f;
    expGauge->SetAnchoredPosition({x, expGauge->anchoredPosition().y});
}

// ---- presentation ----

Sequence ResultPanelBase::Phase1() {
    // Both stay at 0 until ScoreCounting has finished with the score and starts their own counts.
    earnedCoinText->text = "0";
    earnedJewelText->text = "0";
    Tween::MoveYBy(*mainPanel, -ScreenH(), 1.f, Ease::EaseOutExpo);
    if (GameManagerBase* gm = Manager()) gm->StartSequence(gm->UIClosing());
    StartSequence(ScoreCounting());
    StartSequence(ExpGauge());
    for (float a = 0.f; a < 0.4f;) {
        // Added before drawing, so the last step reaches the full 0.4; the fade takes about 0.4 s.
        a += 0.04f;
        SetAlpha(backgroundImage, a);
        co_await Wait(0.04f);
    }
}

int32_t ResultPanelBase::CountStep(int32_t shown, int32_t target) {
    // A tenth of what is left, rounded up, so the count slows towards the end but still moves by
    // at least 1: for a target of 95 it goes 0, 10, 19. A target at or below the shown value is
    // returned at once, and the 64-bit sum capped at the target absorbs float rounding on large
    // scores.
    const float step = std::ceil((static_cast<float>(target) - static_cast<float>(shown)) / 10.f);
    if (step <= 0.f) return target;
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(shown) + static_cast<int64_t>(step), target));
}

Sequence ResultPanelBase::Counting(Text* text, int32_t target) {
    int32_t shown = 0;
    while (shown != target) {
        shown = CountStep(shown, target);
        text->text = FormatGrouped(shown);
        co_await Wait(kCountWait);
    }
    // A target of 0 never enters the loop, so this line is what writes its text.
    text->text = FormatGrouped(target);
}

Sequence ResultPanelBase::ScoreCounting() {
    // Awaited, so the record flash and the two earnings wait for the score; those three then run
    // side by side.
    co_await Counting(resultScoreText, resultScore);
    if (isNewRecord) StartSequence(NewRecordFlash());
    StartSequence(Counting(earnedCoinText, earnedCoin_));
    StartSequence(Counting(earnedJewelText, earnedJewel_));
}

// Picks the step from what is still missing, largest first. Each margin is wider than its step, so
// the count never overshoots and lands exactly on `earned`. With 700 missing it takes 500, then
// 50s down to 100, 10s down to 50, 5s down to 15, 3s down to 6, and single points to the end.
// Changing a step means checking its margin.
int32_t ResultPanelBase::ExpStep(int32_t shown, int32_t earned) {
    if (shown < earned - 605) return 500;
    if (shown < earned - 105) return 50;
    if (shown < earned - 55) return 10;
    if (shown < earned - 15) return 5;
    if (shown < earned - 6) return 3;
    return 1;
}

Sequence ResultPanelBase::ExpGauge() {
    // beforeExp and beforeLevel serve as the running counters below, so their starting values are
    // gone once this sequence has run.
    int32_t max = beforeLevel * 100;
    levelText->text = LevelLabel(beforeLevel);
    PlaceGauge(beforeExp, max);
    int32_t shown = 0;
    while (shown < earnedExp) {
        const int32_t step = ExpStep(shown, earnedExp);
        beforeExp += step;
        shown += step;
        co_await Wait(kCountWait);
        // Reaching the maximum already turns the level here, one step earlier than the settlement
        // does: a remainder of exactly the maximum shows the next level with an empty gauge.
        if (beforeExp >= max) {
            // Example: level 3 with 290 and 20 earned steps through 295 and 298 to 301, turns to
            // lv4 with 1 of 400, and ends at 10, as the settlement did.
            beforeLevel += 1;
            beforeExp -= max;
            max = beforeLevel * 100;
            levelText->text = LevelLabel(beforeLevel);
        }
        PlaceGauge(beforeExp, max);
    }
    // Waits for the gauge to finish; with nothing earned the loop is skipped and a promotion still
    // shows.
    if (isPromotion) StartSequence(Promotion());
}

Sequence ResultPanelBase::NewRecordFlash() {
    newRecordPanel->SetActive(true);
    constexpr Color a{1.f, 1.f, 0.4f, 1.f};
    constexpr Color b{1.f, 0.3f, 0.7f, 1.f};
    // 32 changes of 0.1 s make 3.2 s, and the odd last index leaves the text in colour b.
    for (int i = 0; i < 32; ++i) {
        newRecordText->color = i % 2 == 0 ? a : b;
        co_await Wait(0.1f);
    }
}

Sequence ResultPanelBase::Promotion() {
    promotionPanel->SetActive(true);
    promotionEffect->object().SetActive(true);
    if (PlayerStore* store = PlayerStore::Current()) {
        // The settlement has already raised the tier, so this shows the new one.
        classImage->sprite = tiers::Sprite(store->progress.tier);
        tiers::ShowName(classText, store->progress.tier);
    }
    float h = 180.f;
    promotionEffect->SetSizeDelta({180.f, h});
    for (;;) {
        co_await Wait(0.06f);
        // The height halves from 180 every 0.06 s; the ninth halving gives about 0.35 and ends the
        // loop, so the effect lasts about 0.54 s.
        h *= 0.5f;
        if (h <= 0.5f) break;
        promotionEffect->SetSizeDelta({180.f, h});
    }
    promotionEffect->object().SetActive(false);
}

// ---- buttons ----

void ResultPanelBase::RetryButton() {
    if (ReplaySession::watching()) {
        MainMenuButton();
        return;
    }
    // timeScale is shared by the whole app, so a paused or slowed value could otherwise carry over
    // into the next scene.
    Time::timeScale = 1.f;
    SceneManager::LoadScene(Mode().retryScene);
}

void ResultPanelBase::MainMenuButton() {
    Time::timeScale = 1.f;
    SceneManager::LoadScene("MainScene");
}

void ResultPanelBase::PromotionPanelClose() { promotionPanel->SetActive(false); }

void ResultPanelBase::ErrorMessageOn() {
    errorMessageButton->SetActive(false);
    errorMessagePanel->SetActive(true);
    AudioManager::Play(2);
    StartSequence(ErrorFlash(errorMessageText, errorMessageButton));
}

void ResultPanelBase::ErrorMessageOff() {
    AudioManager::Play(1);
    errorMessagePanel->SetActive(false);
}

// ---- the revive offer (runs only when something clears `revived`) ----

Sequence ResultPanelBase::ReviveOffer() {
    reviveCount->text = "5";
    revivePanel->SetActive(true);
    if (Device::InternetReachable()) {
        Log::Write("Network Available");
        // An empty callback counts as no advertisement, so the offer falls back to jewels even
        // with a network.
        selectedAd = static_cast<bool>(*rules_.rewardedAd);
    } else {
        Log::Write("Network Not Available");
        selectedAd = false;
    }
    selectAd->SetActive(selectedAd);
    selectJewel->SetActive(!selectedAd);
    bubble->StartSequence(Bobbing(bubble));

    Tween::MoveYBy(*reviveInnerPanel, -ScreenH(), 1.f, Ease::EaseOutExpo);
    float a = 0.f;
    while (a < 0.5f) {
        SetAlpha(reviveBackgroundImage, a);
        co_await Wait(0.1f);
        a += 0.1f;
    }
    // The loop draws its alpha before adding, so the exact final value is set here.
    SetAlpha(reviveBackgroundImage, 0.5f);
    co_await Wait(0.5f);
    // Starts about a second after the offer opened. A button pressed before then has set
    // `revived`, and the countdown returns without counting.
    co_await ReviveCountdown();
}

Sequence ResultPanelBase::Bobbing(Object* target) {
    // Runs on the bubble itself, so it stops when the bubble is hidden.
    for (float dy = -8.f;; dy = -dy) {
        Tween::MoveYBy(*target, dy, 1.f, Ease::EaseOutExpo);
        // Slightly longer than the 1 s move, so one relative move ends before the opposite one
        // begins and the bubble does not drift.
        co_await Wait(1.1f);
    }
}

Sequence ResultPanelBase::ReviveCountdown() {
    currentCount = 5.f;
    while (!revived && currentCount > 0.f) {
        // Rounded to the nearest second: 5 shows until 4.5 is passed, and 0 already shows during
        // the last half second.
        reviveCount->text = std::to_string(static_cast<int32_t>(std::lround(currentCount)));
        co_await NextFrame();
        currentCount -= Time::deltaTime;
    }
    if (revived) co_return;  // a button has already closed the offer
    reviveCount->text = "0";
    ReviveOffButton();
}

void ResultPanelBase::ReviveOnButton() {
    // The panel stays visible while it closes; this test makes further presses do nothing, so the
    // price is taken once.
    if (revived) return;
    if (selectedAd) {
        (*rules_.rewardedAd)();
    } else {
        PlayerStore* store = PlayerStore::Current();
        // No store is treated like too few jewels. The offer stays open behind the message and its
        // countdown keeps running.
        if (!store || store->progress.jewel < kRevivePrice) {
            ErrorMessageOn();
            return;
        }
        store->progress.jewel -= kRevivePrice;
    }
    StartSequence(CloseRevive());
    if (GameManagerBase* gm = Manager()) gm->SendRevive();
}

void ResultPanelBase::ReviveOffButton() {
    if (revived) return;
    StartSequence(CloseRevive());
    // GameOver tests `revived`, which CloseRevive sets in its first statement. This relies on
    // StartSequence running a sequence up to its first wait before it returns; otherwise the offer
    // would open again instead of the settlement.
    GameOver();
}

Sequence ResultPanelBase::CloseRevive() {
    revived = true;
    Tween::MoveYBy(*reviveInnerPanel, ScreenH(), 0.2f, Ease::EaseOutExpo);
    // Fades from just below the offer's 0.5 in steps of 0.05 s, in about the 0.2 s the panel needs
    // to slide away.
    float a = 0.4f;
    while (a > 0.f) {
        SetAlpha(reviveBackgroundImage, a);
        co_await Wait(0.05f);
        a -= 0.1f;
    }
    // Repeated subtraction of 0.1 need not hit zero exactly, so the end value is set outright.
    SetAlpha(reviveBackgroundImage, 0.f);
    revivePanel->SetActive(false);
    GameManagerBase* gm = Manager();
    // After a revive the game is on again and the whole panel hides. After a refusal the results
    // are playing on this same object, which must stay active.
    if (gm && gm->onGame) object().SetActive(false);
}

}  // namespace mw
