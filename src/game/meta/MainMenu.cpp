// The menu scene's controller: pages, pop-ups, settings page and loading screen.
#include "game/meta/MainMenu.h"

#include "game/localisation/FontFix.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/Wiring.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Device.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/ErrorFlash.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/SaveData.h"
#include "game/meta/SettingsSaveData.h"
#include "game/meta/Tiers.h"
#include "game/online/DailyChallenge.h"
#include "game/online/OnlineLeaderboard.h"
#include "game/online/OnlineSettings.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LetterBox.h"
#include "game/presentation/SfxManager.h"
#include "game/presentation/WidgetHelpers.h"
#include "game/replay/ReplaySession.h"
#include "game/replay/ReplayStore.h"

namespace mw {

namespace {

// Writes y as well as x: a caller that leaves y out puts the element at 0, which is why the arrows
// pass their -20 each time.
void SetAnchoredX(RectTransform* r, float x, float y = 0) { r->SetAnchoredPosition({x, y}); }

// One class-guide pair: the gauge runs from -100 to 0, its arrow from -50 to 50.
void GuidePair(RectTransform* gauge, RectTransform* arrow, int32_t current, int32_t required) {
    // A value past its threshold is pinned to the full end, or the gauge would run beyond 0. Below
    // that the share decides: 30 of 40 gives 0.75, so the gauge stands at -25 and the arrow at 25.
    // An exact match takes the lower path and also ends at 0 and 50.
    if (required < current) {
        SetAnchoredX(gauge, 0);
        SetAnchoredX(arrow, 50, -20);
        return;
    }
    // A threshold of 0 counts as met rather than dividing by zero.
    const float ratio = required > 0 ? static_cast<float>(current) / static_cast<float>(required) : 1.f;
    SetAnchoredX(gauge, ratio * 100.f - 100.f);
    SetAnchoredX(arrow, ratio * 100.f - 50.f, -20);
}

}  // namespace

// ---- volumes ----

void MainMenu::SetBgmVolume(float v) {
    // The record is written first, so the volume is kept even when no menu scene, and so no
    // slider, is there.
    settings.bgmVolume = v;
    if (scene.bgmSlider) scene.bgmSlider->SetValue(v);  // its handler keeps the slider's value and sets the music
}

void MainMenu::SetSfxVolume(float v) {
    settings.sfxVolume = v;
    if (scene.sfxSlider) scene.sfxSlider->SetValue(v);
}

// ---- lifecycle ----

Object& MainMenu::Owner() const { return HasScene() ? *scene.menuScene : object(); }

// Without an AudioManager the call does nothing, so callers need no test of their own.
void MainMenu::Sound(int index) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(index);
}

// onlineLeaderBoardPanel, skillDescriptionPanel and sfxManager are not demanded here, because the
// code tests each for null before using it. The references listed are mostly used untested, so a
// new one that is used that way belongs in this list too.
void MainMenu::CheckSceneReferences(Wiring::OnMissing onMissing) {
    SceneRefs& r = scene;
    Wiring("MainMenu", onMissing)
        .Require("menuScene", r.menuScene)
        .Require("tierImage", r.tierImage)
        .Require("level_tier", r.level_tier)
        .Require("expGauge", r.expGauge)
        .Require("coinText", r.coinText)
        .Require("jewelText", r.jewelText)
        .Require("coinRewardText", r.coinRewardText)
        .Require("jewelRewardText", r.jewelRewardText)
        .Require("menuPanels", r.menuPanels)
        .Require("menuBars", r.menuBars)
        .Require("menuBarsImage", r.menuBarsImage)
        .Require("randomBoxPanel", r.randomBoxPanel)
        .Require("classGuidePanel", r.classGuidePanel)
        .Require("leaderBoardOriginalRankings", r.leaderBoardOriginalRankings)
        .Require("leaderBoardSpeedRankings", r.leaderBoardSpeedRankings)
        .Require("originalWatchButtons", r.originalWatchButtons)
        .Require("speedWatchButtons", r.speedWatchButtons)
        .Require("classGuideClassImage", r.classGuideClassImage)
        .Require("classGuideClassText", r.classGuideClassText)
        .Require("classGuideLvGauge", r.classGuideLvGauge)
        .Require("classGuideOmGauge", r.classGuideOmGauge)
        .Require("classGuideSmGauge", r.classGuideSmGauge)
        .Require("classGuideMaxLv", r.classGuideMaxLv)
        .Require("classGuideMaxOm", r.classGuideMaxOm)
        .Require("classGuideMaxSm", r.classGuideMaxSm)
        .Require("classGuideLvArrow", r.classGuideLvArrow)
        .Require("classGuideOmArrow", r.classGuideOmArrow)
        .Require("classGuideSmArrow", r.classGuideSmArrow)
        .Require("classGuideCurrentLv", r.classGuideCurrentLv)
        .Require("classGuideCurrentOm", r.classGuideCurrentOm)
        .Require("classGuideCurrentSm", r.classGuideCurrentSm)
        .Require("errorMessagePanel", r.errorMessagePanel)
        .Require("errorMessageText", r.errorMessageText)
        .Require("errorMessageTextLocalizer", r.errorMessageTextLocalizer)
        .Require("errorMessageButton", r.errorMessageButton)
        .Require("loadingPanel", r.loadingPanel)
        .Require("loadingGauge", r.loadingGauge)
        .Require("loadingText", r.loadingText)
        .Require("loadingTip", r.loadingTip)
        .Require("tutorialMessagePanel", r.tutorialMessagePanel)
        .Require("originalModeGroundA", r.originalModeGroundA)
        .Require("originalModeGroundB", r.originalModeGroundB)
        .Require("speedModeGroundA", r.speedModeGroundA)
        .Require("speedModeGroundB", r.speedModeGroundB)
        .Require("languageValue", r.languageValue)
        .Require("applyButton", r.applyButton)
        .Require("adBonusButton", r.adBonusButton)
        .Require("adPremiumBoxButton", r.adPremiumBoxButton)
        .Require("mainBgm", r.mainBgm)
        .Require("uiNegativeToggle", r.uiNegativeToggle)
        .Require("screenShakeToggle", r.screenShakeToggle)
        .Require("bgmSlider", r.bgmSlider)
        .Require("sfxSlider", r.sfxSlider)
        .Require("contentSize", r.contentSize)
        .Require("confirmMessagePanel", r.confirmMessagePanel)
        .Require("priceTypeImage", r.priceTypeImage)
        .Require("confirmPriceText", r.confirmPriceText)
        .Require("confirmItemName", r.confirmItemName)
        .Done();
}

void MainMenu::Awake() {
    Time::targetFrameRate = 60;
    Time::timeScale = 1.f;
    // The store outlives the menu scene; the builder makes it a root for that reason.
    if (!object().transform.parent()) object().DontDestroyOnLoad();
    // The sliders only take over the record's values here. A notifying call would run their
    // handlers, which write the value back and ask for a save.
    if (scene.bgmSlider) scene.bgmSlider->SetValueWithoutNotify(settings.bgmVolume);
    if (scene.sfxSlider) scene.sfxSlider->SetValueWithoutNotify(settings.sfxVolume);
    if (!HasScene()) return;
    const SceneRefs& r = scene;
    r.loadingPanel->SetActive(false);
    r.errorMessagePanel->SetActive(false);
    if (r.onlineLeaderBoardPanel) r.onlineLeaderBoardPanel->SetActive(false);
    if (r.skillDescriptionPanel) r.skillDescriptionPanel->SetActive(false);
    r.tutorialMessagePanel->SetActive(false);
    r.mainBgm->volume = settings.bgmVolume;
}

void MainMenu::Start() {
    // By now the save managers have loaded both files into the records.
    const SceneRefs& r = scene;
    if (HasScene()) {
        // Set a second time after Awake, because loading the files in between can have changed the
        // volume.
        r.mainBgm->volume = settings.bgmVolume;
        r.mainBgm->Play();
    }

    Object& owner = Owner();
    // The first lambda reads the counter and the second reacts to it, so code that changes coins
    // or jewels needs no call of its own to refresh the header or save. Without a scene the text
    // is skipped but the save still happens.
    owner.Watch<int32_t>([this] { return progress.coin; },
                         [this](const int32_t& v) {
                             if (HasScene()) scene.coinText->text = FormatGrouped(v);
                             SaveProgress();
                         });
    owner.Watch<int32_t>([this] { return progress.jewel; },
                         [this](const int32_t& v) {
                             if (HasScene()) scene.jewelText->text = FormatGrouped(v);
                             SaveProgress();
                         });

    screenWidth_ = static_cast<float>(LetterBox::realWidth);
    // Experience needed for the next level, 700 at level 7 for example. HeaderSetting divides by
    // it, so it has to be set before that call below.
    maxExp = progress.level * 100;
    onMoving = false;
    if (HasScene()) {
        // Page 0 stands in the shown place when the scene starts, so its position becomes the
        // place of whichever page is shown. Hidden panels wait one screen width to the right: with
        // a width of 720 and a shown x of 360 they wait at 1080.
        r.menuPanels[0]->ApplyChain();
        Vec3 p = r.menuPanels[0]->transform().position();
        mainPosition_ = {p.x, p.y};
        subPosition_ = {mainPosition_.x + screenWidth_, mainPosition_.y};
        // Refit needs this local x later to tell a shown panel from a waiting one.
        mainLocalX_ = r.menuPanels[0]->transform().localPosition.x;

        r.menuBars[0]->ApplyChain();
        r.menuBars[1]->ApplyChain();
        // Bar 0 starts raised and bar 1 lowered, so these two give both heights for the whole row.
        // The casts drop fractions: 100.7 and 80.2 become 100 and 80, and a bar then travels 20.
        menuBarActivePositionY_ = static_cast<int32_t>(r.menuBars[0]->transform().position().y);
        menuBarInactivePositionY_ = static_cast<int32_t>(r.menuBars[1]->transform().position().y);
        menuBarMovingDistance_ = menuBarActivePositionY_ - menuBarInactivePositionY_;

        // The box and class guide panels wait in the same place as the hidden pages; they are
        // opened by moving them, not by switching them on.
        for (int i = 1; i < kPageCount; ++i) SetWorld(r.menuPanels[i], subPosition_);
        SetWorld(r.randomBoxPanel, subPosition_);
        SetWorld(r.classGuidePanel, subPosition_);

        HeaderSetting();
        LocalRecordSetting();
        // The shop lists come with the shop; the advertisement buttons stay hidden.
        ShopSetting();
        ClassGuideSetting();
        r.uiNegativeToggle->SetActive(settings.uiNegative);
        r.screenShakeToggle->SetActive(extraSettings.screenShake);
        ResetLanguageSelector();
        // The exchange clears the request while reading it, so a page asked for before a reload is
        // reopened once and not at later starts.
        ShowPageAtOnce(std::exchange(reopenPage, 0));
    } else {
        subPosition_ = {mainPosition_.x + screenWidth_, mainPosition_.y};
    }

    // Has to come before the save below, since SaveSettings returns at once while this is false.
    started_ = true;
    SaveSettings();

    if (HasScene()) {
        owner.StartSequence(GroundScrolling(r.originalModeGroundA, r.originalModeGroundB, 2.f));
        owner.StartSequence(GroundScrolling(r.speedModeGroundA, r.speedModeGroundB, 0.1f));
    }
}

void MainMenu::OnMenuSceneUnloaded() {
    // The sliders' values are already kept in the settings record by their handlers.
    scene = {};
    // The sequences that would clear these flags end with the scene they run on. A flag left set
    // would carry over to the next menu, where onMoving blocks the tabs and loading_ blocks the
    // start of a game.
    confirming_ = false;
    boxShown_ = false;
    onMoving = false;
    loading_ = false;
}

// ---- saving ----

void MainMenu::SaveProgress() { SaveData::SaveProgress(); }

void MainMenu::SaveSettings() {
    // Settings loaded before the first frame come in one by one through the sliders; the first
    // frame writes them once, complete, so nothing is written while they are half applied.
    if (!started_) return;
    SettingsSaveData::SaveSettings();
}

// ---- shown values ----

void MainMenu::HeaderSetting() {
    if (!HasScene()) return;
    // A tier outside the known range, as a save file could hold, is pulled to the nearest valid
    // one before it picks a sprite and a name.
    const int32_t t = std::clamp<int32_t>(progress.tier, 0, kTopTier);
    scene.tierImage->sprite = tiers::Sprite(t);
    tiers::ShowName(scene.level_tier, t, std::to_string(progress.level) + " ");
    // The gauge runs from -48 when empty to 0 when full: 50 of 100 experience gives 0.5 x 48 - 48
    // = -24. A maxExp of 0 shows an empty gauge instead of dividing by zero.
    const float ratio = maxExp > 0 ? static_cast<float>(progress.exp) / static_cast<float>(maxExp) : 0.f;
    SetAnchoredX(scene.expGauge, ratio * 48.f - 48.f);
}

void MainMenu::LocalRecordSetting() {
    if (!HasScene()) return;
    // Read once for all six look-ups below, three ranks in each of two modes.
    const std::vector<ReplayStore::Entry> replays = ReplayStore::List();
    for (size_t i = 0; i < 3; ++i) {
        scene.leaderBoardOriginalRankings[i]->text = FormatGrouped(progress.originalScores[i]);
        scene.leaderBoardSpeedRankings[i]->text = FormatGrouped(progress.speedScores[i]);
        for (GameMode mode : {GameMode::Original, GameMode::Speed}) {
            // The mode's entry holds a pointer to a member of the progress record, so one line
            // reads the score list of either mode.
            const int32_t score = (progress.*ModeOf(mode).records)[i];
            std::string& path = replayPaths_[static_cast<size_t>(mode)][i];
            // A replay is matched to a record by mode and score. With no match the path is empty,
            // which hides the watch button and makes WatchReplay return without doing anything.
            path = ReplayStore::Find(replays, mode, score).value_or("");
            (mode == GameMode::Speed ? scene.speedWatchButtons : scene.originalWatchButtons)[i]->SetActive(!path.empty());
        }
    }
}

void MainMenu::ClassGuideSetting() {
    if (!HasScene()) return;
    const SceneRefs& r = scene;
    const int32_t t = std::clamp<int32_t>(progress.tier, 0, kTopTier);
    // The guide shows the next class and what it takes to get there; the condition lists are
    // indexed by the class being left. At tier 2 it reads the conditions at index 2 and shows
    // class 3. The top tier has no next class, so it steps back one index and shows the top class
    // with the conditions that led to it.
    const int32_t k = t < kTopTier ? t : kTopTier - 1;
    const int32_t shown = k + 1;
    r.classGuideClassImage->sprite = tiers::Sprite(shown);
    tiers::ShowName(r.classGuideClassText, shown);
    const int32_t om = progress.originalScores[0], sm = progress.speedScores[0];
    r.classGuideMaxLv->text = FormatGrouped(levelCondition[k]);
    r.classGuideMaxOm->text = FormatGrouped(omCondition[k]);
    r.classGuideMaxSm->text = FormatGrouped(smCondition[k]);
    r.classGuideCurrentLv->text = FormatGrouped(progress.level);
    r.classGuideCurrentOm->text = FormatGrouped(om);
    r.classGuideCurrentSm->text = FormatGrouped(sm);
    GuidePair(r.classGuideLvGauge, r.classGuideLvArrow, progress.level, levelCondition[k]);
    GuidePair(r.classGuideOmGauge, r.classGuideOmArrow, om, omCondition[k]);
    GuidePair(r.classGuideSmGauge, r.classGuideSmArrow, sm, smCondition[k]);
}

// ---- pages ----

void MainMenu::MenuToMenu(int num) {
    // The box panel covers the shop page until its OK: a tab must not slide another page under it.
    if (!HasScene() || onMoving || boxShown_ || num < 0 || num >= kPageCount) return;
    // The guard above matters because PageMove works with relative moves: a second slide started
    // during the first would begin from half-way positions.
    Owner().StartSequence(PageMove(num));
}

// Slides page num in while the old one leaves, then writes the exact end positions. onMoving stays
// true for the whole slide and is what makes tabs, pop-up openers and Refit hold off;
// currentMenuNumber_ changes only at the end.
Sequence MainMenu::PageMove(int num) {
    onMoving = true;
    if (num == currentMenuNumber_) {
        onMoving = false;
        co_return;
    }
    const SceneRefs& r = scene;
    const int from = currentMenuNumber_;
    r.menuBarsImage[num]->sprite = r.activeMenuBarIcons[num];
    r.menuBarsImage[from]->sprite = r.inactiveMenuBarIcons[from];
    Sound(0);

    // The new tab's bar springs up by the measured distance, while the old one drops at once
    // further down, without a tween.
    Tween::MoveYBy(r.menuBars[num]->object(), static_cast<float>(menuBarMovingDistance_), movingTime,
                   Ease::EaseOutElastic);
    // Both panels move left whichever tab was pressed, because a hidden page always waits on the
    // right. The old page ends one width to the left and is carried back to the waiting place
    // after the slide.
    Tween::MoveXBy(r.menuPanels[num]->object(), -screenWidth_, movingTime, Ease::EaseOutExpo);
    Tween::MoveXBy(r.menuPanels[from]->object(), -screenWidth_, movingTime, Ease::EaseOutExpo);
    const Vec2 camFrom = Camera::position;
    const Vec2 camTo = r.movingPoints[num];
    // The end points are captured by value, since the tween calls this on later frames. They are
    // blended by t: from x 0 to x 100, t = 0.25 puts the camera at 25.
    Tween::Value(Owner(), 0.f, 1.f, movingTime, Ease::EaseOutExpo, [camFrom, camTo](float t) {
        Camera::position = {camFrom.x + (camTo.x - camFrom.x) * t, camFrom.y + (camTo.y - camFrom.y) * t};
    });
    SetWorldY(r.menuBars[from], static_cast<float>(menuBarInactivePositionY_));
    if (num == kSettingsPage) r.applyButton->SetActive(false);
    if (from == kSettingsPage) ResetLanguageSelector();

    // Slightly longer than the tweens, so that they have finished before the final positions are
    // written; one still running could overwrite them.
    co_await Wait(movingTime + 0.02f);

    // The sequence is owned by the scene, so the references are still there.
    SetWorldY(scene.menuBars[num], static_cast<float>(menuBarActivePositionY_));
    // Exact values replace the sums of relative moves, so small errors do not add up over many
    // page changes, and the old page is back on the right for its next entry.
    SetWorld(scene.menuPanels[num], mainPosition_);
    SetWorld(scene.menuPanels[from], subPosition_);
    currentMenuNumber_ = num;
    onMoving = false;
}

// Brings about the end state of PageMove in one step, without tweens, sound or onMoving. Page 0 is
// turned away because the scene already starts on it; numbers out of range are ignored.
void MainMenu::ShowPageAtOnce(int num) {
    if (num <= 0 || num >= kPageCount || num == currentMenuNumber_) return;
    const SceneRefs& r = scene;
    const int from = currentMenuNumber_;
    r.menuBarsImage[num]->sprite = r.activeMenuBarIcons[num];
    r.menuBarsImage[from]->sprite = r.inactiveMenuBarIcons[from];
    SetWorldY(r.menuBars[num], static_cast<float>(menuBarActivePositionY_));
    SetWorldY(r.menuBars[from], static_cast<float>(menuBarInactivePositionY_));
    SetWorld(r.menuPanels[num], mainPosition_);
    SetWorld(r.menuPanels[from], subPosition_);
    Camera::position = r.movingPoints[num];
    if (num == kSettingsPage) r.applyButton->SetActive(false);
    currentMenuNumber_ = num;
}

// Measures the shown and waiting places again after the screen's size has changed. False means a
// slide is under way and nothing was touched, as the panels are then between their places; true
// means it is done or there is no scene to fit.
bool MainMenu::Refit() {
    if (!HasScene()) return true;
    if (onMoving) return false;
    SceneRefs& r = scene;
    std::vector<RectTransform*> panels(r.menuPanels.begin(), r.menuPanels.end());
    panels.push_back(r.randomBoxPanel);
    panels.push_back(r.classGuidePanel);
    // Local positions do not change with the canvas's scale: they tell which panel was shown.
    const auto shown = [this](RectTransform* p) {
        // Half a unit of tolerance absorbs rounding from the world positions written earlier.
        return std::fabs(p->transform().localPosition.x - mainLocalX_) < 0.5f;
    };
    r.menuPanels[0]->ApplyChain();
    screenWidth_ = static_cast<float>(LetterBox::realWidth);
    // The first panel found in the shown place supplies the new main position. Pages come before
    // the box and guide panels in the list, but a covering panel shares the place of the page
    // beneath it, so either would serve.
    for (RectTransform* p : panels)
        if (p && shown(p)) {
            const Vec3 at = p->transform().position();
            mainPosition_ = {at.x, at.y};
            break;
        }
    subPosition_ = {mainPosition_.x + screenWidth_, mainPosition_.y};
    // Shown panels go to the new main position and the rest one new screen width to its right;
    // otherwise a wider screen could leave the edge of a waiting page in view.
    for (RectTransform* p : panels)
        if (p) SetWorld(p, shown(p) ? mainPosition_ : subPosition_);
    // One bar is raised at a time, so the bar of a neighbouring page gives the lowered height. The
    // remainder wraps the last page round to bar 0.
    const int other = (currentMenuNumber_ + 1) % kPageCount;
    menuBarActivePositionY_ = static_cast<int32_t>(r.menuBars[currentMenuNumber_]->transform().position().y);
    menuBarInactivePositionY_ = static_cast<int32_t>(r.menuBars[other]->transform().position().y);
    menuBarMovingDistance_ = menuBarActivePositionY_ - menuBarInactivePositionY_;
    return true;
}

// ---- class guide ----

void MainMenu::ClassGuideOpen() {
    if (!HasScene() || onMoving) return;
    // Level and scores may have changed since the guide was last filled, so it is refreshed before
    // it comes into view.
    ClassGuideSetting();
    Sound(1);
    SetWorld(scene.classGuidePanel, mainPosition_);
}

void MainMenu::ClassGuideClose() {
    if (!HasScene()) return;
    Sound(1);
    SetWorld(scene.classGuidePanel, subPosition_);
}

// ---- panels of later screens ----

void MainMenu::OpenOnlineLeaderBoardMainPanel() {
    // A check already running swallows further presses, so one wait cannot open the panel or raise
    // the error twice.
    if (!HasScene() || onMoving || reachabilityCheck_.running()) return;
    if (!Device::InternetReachable() || !OnlineSettings::Current()) {
        ErrorMessageOn("network_error");
        return;
    }
    if (!scene.onlineLeaderBoardPanel) {
        ErrorMessageOn("menu_soon_leaderboard");
        return;
    }
    reachabilityCheck_ = Owner().StartSequence(OpenWhenReachable());
}

// The pop-up opens once the service has answered a short check; without an answer it says
// "network_error", as when offline.
Sequence MainMenu::OpenWhenReachable() {
    // The request belongs to this sequence's frame and so lives across the wait; the raw pointer
    // below is for the waiting lambda and must not outlive it.
    std::unique_ptr<HttpRequest> check = OnlineLeaderboard::StartReachabilityCheck(kReachabilitySeconds);
    HttpRequest* r = check.get();
    co_await Until([r] { return r->isDone(); });
    // Status 0 stands for no answer at all. Another status, even an error such as 404, proves that
    // the service can be reached and lets the panel open.
    if (r->status() == 0) {
        Log::Write("World ranking: no answer from the leaderboard service (" + r->error() + ")");
        ErrorMessageOn("network_error");
        co_return;
    }
    Sound(1);
    if (scene.onlineLeaderBoardPanel) scene.onlineLeaderBoardPanel->SetActive(true);
}

void MainMenu::CloseOnlineLeaderBoardMainPanel() {
    if (!HasScene() || onMoving) return;
    Sound(1);
    if (scene.onlineLeaderBoardPanel) scene.onlineLeaderBoardPanel->SetActive(false);
}

void MainMenu::OpenSkillDescription() {
    if (!HasScene() || onMoving) return;
    if (!scene.skillDescriptionPanel) return;
    Sound(1);
    scene.skillDescriptionPanel->SetActive(true);
}

void MainMenu::CloseSkillDescription() {
    if (!HasScene() || onMoving) return;
    Sound(1);
    if (scene.skillDescriptionPanel) scene.skillDescriptionPanel->SetActive(false);
}

// ---- error pop-up ----

void MainMenu::ErrorMessageOn(const std::string& key) {
    if (!HasScene()) {
        Log::Write("MainMenu: no menu scene to show " + key);
        return;
    }
    const SceneRefs& r = scene;
    // The key is set before Apply, which looks up whatever key it finds and writes both text and
    // font.
    r.errorMessageTextLocalizer->key = key;
    r.errorMessageTextLocalizer->Apply();
    // Hidden first because the flash brings the close button back when it ends; until then the
    // pop-up has no button to close it.
    r.errorMessageButton->SetActive(false);
    r.errorMessagePanel->SetActive(true);
    Sound(2);
    // Started on the panel rather than on the menu scene, and so after the panel has been switched
    // on.
    r.errorMessagePanel->StartSequence(ErrorFlash(r.errorMessageText, r.errorMessageButton));
}

void MainMenu::ErrorMessageOff() {
    if (!HasScene()) return;
    Sound(1);
    scene.errorMessagePanel->SetActive(false);
}

// ---- back key ----

bool MainMenu::CloseTopPopUp() {
    if (!HasScene()) return false;
    // While a page slides or a scene loads the press is used up here: it never quits mid-way.
    if (onMoving || loading_) return true;
    auto open = [](Object* panel) { return panel && panel->activeSelf(); };
    // The order decides what one press closes when several are open: the error message comes
    // first, since it can appear over the others. One press closes one thing, and true tells the
    // caller that the press was used.
    if (open(scene.errorMessagePanel)) {
        ErrorMessageOff();
    } else if (open(scene.confirmMessagePanel)) {
        CancelPurchase();
    } else if (open(scene.tutorialMessagePanel)) {
        promptedStart_ = -1;  // backing out of the prompt starts nothing
        CloseTutorialMessage();
    } else if (open(scene.skillDescriptionPanel)) {
        CloseSkillDescription();
    } else if (open(scene.onlineLeaderBoardPanel)) {
        // A board open on the rankings closes alone, back to the choice of boards.
        if (!OnlineLeaderboard::instance || !OnlineLeaderboard::instance->CloseOpenBoard())
            CloseOnlineLeaderBoardMainPanel();
    } else if (boxShown_) {
        RandomBoxClose();
    } else if (scene.classGuidePanel) {
        // The class guide is moved rather than switched on and off, so its position tells whether
        // it is open: within one unit of the main position in both x and y. Elsewhere it counts as
        // closed, and the press is left to the caller.
        const Vec3 at = scene.classGuidePanel->transform().position();
        if (std::fabs(at.x - mainPosition_.x) > 1.f || std::fabs(at.y - mainPosition_.y) > 1.f) return false;
        ClassGuideClose();
    } else {
        return false;
    }
    return true;
}

// ---- settings ----

void MainMenu::ApplyLanguage() {
    LocalizationSystem::SetLanguage(settings.language);
    if (HasScene()) ShowLanguageName(settings.language);
}

void MainMenu::ShowLanguageName(int32_t number) {
    const LanguageEntry& language = LanguageOf(number);
    scene.languageValue->text = std::string(language.ownName);
    // The font is that of the language being named, not of the applied one, because the selector
    // can stand on a language that has not been applied yet.
    scene.languageValue->font = FontFix::FontFor(language.fontIndex);
}

// The arrows move the selector only: the applied language, every other text and the settings
// file stay as they are until Apply, and leaving the settings page puts the selector back.
void MainMenu::ShowSelectedLanguage() {
    if (!HasScene()) return;
    ShowLanguageName(selectedLanguage_);
    scene.applyButton->SetActive(selectedLanguage_ != settings.language);
}

void MainMenu::ResetLanguageSelector() {
    // A language number the game does not know shows entry 0 in the selector; the stored setting
    // itself is not changed here.
    selectedLanguage_ = IsLanguage(settings.language) ? settings.language : 0;
    ShowSelectedLanguage();
}

void MainMenu::LanguageChangeLeft() {
    int32_t& l = selectedLanguage_;
    // Steps back and wraps from the first entry to the last; the min brings a number that is too
    // large into range. With four languages, 0 gives 3, 3 gives 2 and 9 gives 3.
    l = l <= 0 ? kLanguageCount - 1 : std::min(l, kLanguageCount) - 1;
    ShowSelectedLanguage();
}

void MainMenu::LanguageChangeRight() {
    int32_t& l = selectedLanguage_;
    // The same round trip forwards: with four languages, 1 gives 2, while 3 and a negative number
    // both give 0.
    l = (l < 0 || l >= kLanguageCount - 1) ? 0 : l + 1;
    ShowSelectedLanguage();
}

void MainMenu::LanguageChangeApply() {
    settings.language = selectedLanguage_;
    // The menu scene is loaded again so that its texts look up their keys afresh when they start.
    // The page is noted before the load, so the player comes back to the one where Apply was
    // pressed.
    reopenPage = currentMenuNumber_;
    ApplyLanguage();
    SaveSettings();
    if (!loading_) Owner().StartSequence(LoadingSequence(kMenuScene));
}

void MainMenu::BgmSettings() {
    // With a slider present its value wins over the record; without one the record stays as it was
    // and is only passed on.
    if (scene.bgmSlider) settings.bgmVolume = scene.bgmSlider->value();
    if (HasScene()) scene.mainBgm->volume = settings.bgmVolume;
    SaveSettings();
}

void MainMenu::SfxSettings() {
    if (scene.sfxSlider) settings.sfxVolume = scene.sfxSlider->value();
    // VolumeSetting is handed no value, so the record is updated above before either manager is
    // told. The scene's own manager is preferred, and the global one serves when there is none.
    if (scene.sfxManager) scene.sfxManager->VolumeSetting();
    else if (AudioManager::instance) AudioManager::instance->VolumeSetting();
    SaveSettings();
}

void MainMenu::UINegativeSettings() {
    settings.uiNegative = !settings.uiNegative;
    if (HasScene()) scene.uiNegativeToggle->SetActive(settings.uiNegative);
    Log::Write(settings.uiNegative ? "True" : "False");
    SaveSettings();
}

void MainMenu::ScreenShakeSettings() {
    Sound(1);
    extraSettings.screenShake = !extraSettings.screenShake;
    if (HasScene()) scene.screenShakeToggle->SetActive(extraSettings.screenShake);
    SaveSettings();
}

// ---- game start and loading ----

void MainMenu::GameStart(int sceneIndex) {
    // The Tutorial button always brings up the prompt, and so does a game start until the prompt
    // has been answered once. The wanted scene waits in promptedStart_, and CloseTutorialMessage
    // calls back here with it. With scene 3 and no answer yet, 3 is stored, the prompt shows, and
    // closing it starts 3.
    if (sceneIndex == kTutorialScene || !settings.tutorialed) {
        Sound(1);
        // "Not Now" goes on to the game that was asked for; from the Tutorial button it only closes.
        promptedStart_ = sceneIndex == kTutorialScene ? -1 : sceneIndex;
        if (HasScene()) scene.tutorialMessagePanel->SetActive(true);
        return;
    }
    if (!loading_) Owner().StartSequence(LoadingSequence(sceneIndex));
}

void MainMenu::DailyStart() {
    // A seed request still running blocks another, so repeated presses cannot start the game
    // twice.
    if (!HasScene() || onMoving || loading_ || dailySeedRequest_.running()) return;
    const auto& online = OnlineSettings::Current();
    if (!Device::InternetReachable() || !online) {
        Log::Write("Daily: offline or no online settings");
        ErrorMessageOn("network_error");
        return;
    }
    if (!online->HasDailyBoard()) {
        Log::Write("Daily: these online settings name no daily board");
        ErrorMessageOn("daily_no_board");
        return;
    }
    dailySeedRequest_ = Owner().StartSequence(StartWithDailySeed());
}

// The game starts once the board has said the day's seed; without a well-formed answer nothing
// starts and the pop-up says why.
Sequence MainMenu::StartWithDailySeed() {
    std::unique_ptr<HttpRequest> ask = daily::StartSeedRequest(kReachabilitySeconds);
    // No request could be made, which is reported in the same way as settings without a daily
    // board.
    if (!ask) {
        ErrorMessageOn("daily_no_board");
        co_return;
    }
    HttpRequest* r = ask.get();
    co_await Until([r] { return r->isDone(); });
    // Unlike the check for the world ranking, which is content with any status, this needs a
    // usable answer, so an error text ends the attempt.
    if (!r->error().empty()) {
        Log::Write("Daily: no seed from the daily board (" + r->error() + ")");
        ErrorMessageOn("network_error");
        co_return;
    }
    std::optional<DailySeed> today = daily::ParseSeedAnswer(r->text());
    if (!today) {
        Log::Write("Daily: the daily board's answer is not a day and a seed");
        ErrorMessageOn("network_error");
        co_return;
    }
    Log::Write("Daily: " + today->day + ", seed " + std::to_string(today->seed));
    // The log line above has to come first, because the move empties the day's text. The seed is
    // stored before GameStart, so it is in place when the game scene loads.
    daily::Active() = std::move(today);
    GameStart(ModeOf(GameMode::Original).scene);
}

void MainMenu::WatchReplay(GameMode mode, int rank) {
    // Ranks run from 0 to 2, matching the three record lines, and are checked before they index
    // the paths that LocalRecordSetting filled.
    if (loading_ || onMoving || rank < 0 || rank >= 3) return;
    const std::string& path = replayPaths_[static_cast<size_t>(mode)][static_cast<size_t>(rank)];
    if (path.empty()) return;
    Sound(1);
    // The request is left with the replay session before the load begins, since the game scene is
    // started by its number alone and is handed no replay.
    ReplaySession::RequestWatch(path);
    LoadWatch(mode);
}

void MainMenu::WatchDownloaded(GameMode mode, std::vector<uint8_t> bytes) {
    if (loading_ || onMoving) return;
    ReplaySession::RequestWatch(std::move(bytes));
    LoadWatch(mode);
}

void MainMenu::LoadWatch(GameMode mode) {
    // Notes the current page so that the menu reopens there after the replay. There is no test of
    // loading_ here: both callers have already made it.
    reopenPage = currentMenuNumber_;
    Owner().StartSequence(LoadingSequence(ModeOf(mode).scene));
}

void MainMenu::OpenTutorialScene() {
    if (!loading_) Owner().StartSequence(LoadingSequence(kTutorialScene));
}

void MainMenu::CloseTutorialMessage() {
    Sound(1);
    // Has to be set before GameStart below, which would otherwise put up the same prompt again.
    settings.tutorialed = true;
    SaveSettings();
    if (HasScene()) scene.tutorialMessagePanel->SetActive(false);
    // Copied and cleared before use, so one prompt leads to at most one game; -1 means that
    // closing starts nothing.
    const int next = promptedStart_;
    promptedStart_ = -1;
    if (next >= 0) GameStart(next);
}

Sequence MainMenu::LoadingSequence(int sceneIndex) {
    // Tested before loading_ is set: leaving here with the flag up would block later starts.
    if (!SceneManager::exists(sceneIndex)) {
        // Modes of later updates have no scene yet: say so instead of a loading screen that never ends.
        Log::Write("MainMenu: scene " + std::to_string(sceneIndex) + " is not in this build");
        if (HasScene()) scene.tutorialMessagePanel->SetActive(false);
        ErrorMessageOn(sceneIndex == 2 ? "menu_soon_speed" : "menu_soon_mode");
        co_return;
    }
    loading_ = true;
    // Remembered once, so the tip, panel and gauge are handled alike throughout this load.
    const bool shown = HasScene();  // a store without its scene loads without a loading screen
    if (shown) {
        scene.loadingTip->key = "loading_tip_" + std::to_string(Random::Looks().Range(1, 2));
        scene.loadingTip->Apply();
    }
    auto op = SceneManager::LoadSceneAsync(sceneIndex);
    if (shown) scene.loadingPanel->SetActive(true);
    while (!op->isDone) {
        // The loader's progress is treated as complete at 0.9, and the clamp holds it there. A
        // progress of 0.45 becomes 50, which puts the gauge at -50 on its way from -100 to 0.
        const float p = std::clamp(op->progress / 0.9f, 0.f, 1.f) * 100.f;
        if (shown) {
            SetAnchoredX(scene.loadingGauge, p - 100.f);
            scene.loadingText->text = FormatN0(p) + "%";
        }
        // Gives control back until the next frame; without it the loop would spin and the load
        // could not go on.
        co_await NextFrame();
    }
    // Reached only when the load failed: the scene change would have ended this sequence.
    loading_ = false;
    if (HasScene()) scene.loadingPanel->SetActive(false);
}

// ---- decorations ----

Sequence MainMenu::GroundScrolling(Transform* a, Transform* b, float delay) {
    // Both pieces get the same random shift, which varies the starting view but keeps the distance
    // between them.
    const float offset = static_cast<float>(Random::Looks().Range(-32, -1));
    a->localPosition.x += offset;
    b->localPosition.x += offset;
    for (;;) {
        for (Transform* piece : {a, b}) {
            piece->localPosition.x -= 1.f;
            // A piece that has passed -64 jumps 128 to the right, from -65 to 63 for instance, and
            // so comes in again behind the other. Each step is one unit, so a delay of 0.1 s gives
            // about ten units a second and 2 s gives half a unit.
            if (piece->localPosition.x < -64.f) piece->localPosition.x += 128.f;
        }
        co_await Wait(delay);
    }
}

void MainMenu::RewardCoinAndJewel(int32_t rewardCoin, int32_t rewardJewel) {
    if (!HasScene()) return;  // the reward is already added; there is nothing to show it on
    const SceneRefs& r = scene;
    r.coinRewardText->text = "+" + std::to_string(rewardCoin);
    r.jewelRewardText->text = "+" + std::to_string(rewardJewel);
    r.coinRewardText->object().SetActive(true);
    r.jewelRewardText->object().SetActive(true);
    // The bonus button goes away as soon as the reward is shown, so it cannot be pressed again
    // from this display.
    r.adBonusButton->SetActive(false);
    Tween::MoveYBy(r.coinRewardText->object(), 16.f, 2.f, Ease::EaseOutExpo);
    Tween::MoveYBy(r.jewelRewardText->object(), 16.f, 2.f, Ease::EaseOutExpo);
    Owner().StartSequence(RewardDisplay());
}

Sequence MainMenu::RewardDisplay() {
    // Just past the 2 s rise of both texts, so they are hidden after the movement has ended.
    co_await Wait(2.1f);
    scene.coinRewardText->object().SetActive(false);
    scene.jewelRewardText->object().SetActive(false);
}

}  // namespace mw
