// The menu scene's controller, and the live store of the player's progress and settings for the
// whole app.
#include "game/meta/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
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
#include "game/online/OnlineLeaderboard.h"
#include "game/online/OnlineSettings.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LetterBox.h"
#include "game/presentation/SfxManager.h"

namespace mw {

namespace {

void SetAnchoredX(RectTransform* r, float x, float y = 0) {
    if (r) r->SetAnchoredPosition({x, y});
}

void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

void SetActive(Object* o, bool on) {
    if (o) o->SetActive(on);
}

void PutAt(RectTransform* r, Vec2 world) {
    if (!r) return;
    Vec3 p = r->transform().position();
    r->transform().SetPosition({world.x, world.y, p.z});
}

void PutY(RectTransform* r, float y) {
    if (!r) return;
    Vec3 p = r->transform().position();
    r->transform().SetPosition({p.x, y, p.z});
}

// "{0:N0}": rounded half away from zero, thousands grouped with commas.
std::string FormatN0(float value) {
    long long n = std::llround(static_cast<double>(value));
    bool negative = n < 0;
    std::string digits = std::to_string(negative ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// One class-guide pair: the gauge runs from -100 to 0, its arrow from -50 to 50.
void GuidePair(RectTransform* gauge, RectTransform* arrow, int32_t current, int32_t required) {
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
    if (bgmSlider) bgmSlider->SetValue(v);  // its handler keeps the value and sets the music
    else bgmVolume_ = v;
}

void MainMenu::SetSfxVolume(float v) {
    if (sfxSlider) sfxSlider->SetValue(v);
    else sfxVolume_ = v;
}

// ---- lifecycle ----

Object& MainMenu::Owner() const { return menuScene ? *menuScene : object(); }

void MainMenu::Sound(int index) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(index);
}

void MainMenu::Awake() {
    Time::targetFrameRate = 60;
    Time::timeScale = 1.f;
    // The store outlives the menu scene; the builder makes it a root for that reason.
    if (!object().transform.parent()) object().DontDestroyOnLoad();
    SetActive(loadingPanel, false);
    SetActive(errorMessagePanel, false);
    SetActive(onlineLeaderBoardPanel, false);
    SetActive(skillDescriptionPanel, false);
    SetActive(tutorialMessagePanel, false);
    if (bgmSlider) bgmSlider->SetValueWithoutNotify(bgmVolume_);
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(sfxVolume_);
    if (mainBgm) mainBgm->volume = bgmVolume_;
}

void MainMenu::Start() {
    // By now the save managers have loaded both files into the fields.
    if (mainBgm) {
        mainBgm->volume = bgmVolume_;
        mainBgm->Play();
    }

    Object& owner = Owner();
    owner.Watch<int32_t>([this] { return coin; },
                         [this](const int32_t& v) {
                             SetText(coinText, std::to_string(v));
                             SaveProgress();
                         });
    owner.Watch<int32_t>([this] { return jewel; },
                         [this](const int32_t& v) {
                             SetText(jewelText, std::to_string(v));
                             SaveProgress();
                         });

    screenWidth_ = static_cast<float>(LetterBox::realWidth);
    if (menuPanels[0]) {
        menuPanels[0]->ApplyChain();
        Vec3 p = menuPanels[0]->transform().position();
        mainPosition_ = {p.x, p.y};
    }
    subPosition_ = {mainPosition_.x + screenWidth_, mainPosition_.y};

    if (menuBars[0] && menuBars[1]) {
        menuBars[0]->ApplyChain();
        menuBars[1]->ApplyChain();
        menuBarActivePositionY_ = static_cast<int32_t>(menuBars[0]->transform().position().y);
        menuBarInactivePositionY_ = static_cast<int32_t>(menuBars[1]->transform().position().y);
        menuBarMovingDistance_ = menuBarActivePositionY_ - menuBarInactivePositionY_;
    }

    for (int i = 1; i < kPageCount; ++i) PutAt(menuPanels[i], subPosition_);
    PutAt(randomBoxPanel, subPosition_);
    PutAt(classGuidePanel, subPosition_);

    maxExp = level * 100;
    HeaderSetting();
    LocalRecordSetting();
    onMoving = false;
    // The shop lists come with the shop; the advertisement buttons stay hidden.
    SetActive(adBonusButton, false);
    SetActive(adPremiumBoxButton, false);
    ClassGuideSetting();

    SetActive(uiNegativeToggle, uiNegative);
    started_ = true;
    SaveSettings();

    if (originalModeGroundA && originalModeGroundB)
        owner.StartSequence(GroundScrolling(originalModeGroundA, originalModeGroundB, 2.f));
    if (speedModeGroundA && speedModeGroundB)
        owner.StartSequence(GroundScrolling(speedModeGroundA, speedModeGroundB, 0.1f));
}

void MainMenu::OnMenuSceneUnloaded() {
    // The sliders' values are already kept in bgmVolume_ and sfxVolume_ by their handlers.
    bgmSlider = sfxSlider = nullptr;
    menuScene = nullptr;
    tierImage = nullptr;
    level_tier = nullptr;
    expGauge = nullptr;
    coinText = jewelText = coinRewardText = jewelRewardText = nullptr;
    menuPanels.fill(nullptr);
    menuBars.fill(nullptr);
    menuBarsImage.fill(nullptr);
    randomBoxPanel = classGuidePanel = nullptr;
    leaderBoardOriginalRankings.fill(nullptr);
    leaderBoardSpeedRankings.fill(nullptr);
    classGuideClassImage = nullptr;
    classGuideClassText = nullptr;
    classGuideLvGauge = classGuideOmGauge = classGuideSmGauge = nullptr;
    classGuideMaxLv = classGuideMaxOm = classGuideMaxSm = nullptr;
    classGuideLvArrow = classGuideOmArrow = classGuideSmArrow = nullptr;
    classGuideCurrentLv = classGuideCurrentOm = classGuideCurrentSm = nullptr;
    errorMessagePanel = errorMessageButton = nullptr;
    errorMessageText = nullptr;
    errorMessageTextLocalizer = nullptr;
    loadingPanel = nullptr;
    loadingGauge = nullptr;
    loadingText = nullptr;
    loadingTip = nullptr;
    tutorialMessagePanel = nullptr;
    originalModeGroundA = originalModeGroundB = speedModeGroundA = speedModeGroundB = nullptr;
    languageValue = nullptr;
    applyButton = adBonusButton = adPremiumBoxButton = nullptr;
    onlineLeaderBoardPanel = skillDescriptionPanel = nullptr;
    mainBgm = nullptr;
    sfxManager = nullptr;
    uiNegativeToggle = nullptr;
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
    const int32_t t = std::clamp<int32_t>(tier, 0, kTopTier);
    if (tierImage && static_cast<size_t>(t) < tierSprites.size()) tierImage->sprite = tierSprites[t];
    const std::string name = static_cast<size_t>(t) < tierNames.size() ? tierNames[t] : std::string();
    SetText(level_tier, std::to_string(level) + " " + name);
    const float ratio = maxExp > 0 ? static_cast<float>(exp) / static_cast<float>(maxExp) : 0.f;
    SetAnchoredX(expGauge, ratio * 48.f - 48.f);
}

void MainMenu::LocalRecordSetting() {
    for (size_t i = 0; i < 3; ++i) {
        SetText(leaderBoardOriginalRankings[i], std::to_string(originalScores[i]));
        SetText(leaderBoardSpeedRankings[i], std::to_string(speedScores[i]));
    }
}

void MainMenu::ClassGuideSetting() {
    const int32_t t = std::clamp<int32_t>(tier, 0, kTopTier);
    const int32_t k = t < kTopTier ? t : kTopTier - 1;
    const int32_t shown = k + 1;
    if (classGuideClassImage && static_cast<size_t>(shown) < tierSprites.size())
        classGuideClassImage->sprite = tierSprites[shown];
    if (static_cast<size_t>(shown) < tierNames.size()) SetText(classGuideClassText, tierNames[shown]);
    SetText(classGuideMaxLv, std::to_string(levelCondition[k]));
    SetText(classGuideMaxOm, std::to_string(omCondition[k]));
    SetText(classGuideMaxSm, std::to_string(smCondition[k]));
    SetText(classGuideCurrentLv, std::to_string(level));
    SetText(classGuideCurrentOm, std::to_string(originalScores[0]));
    SetText(classGuideCurrentSm, std::to_string(speedScores[0]));
    GuidePair(classGuideLvGauge, classGuideLvArrow, level, levelCondition[k]);
    GuidePair(classGuideOmGauge, classGuideOmArrow, originalScores[0], omCondition[k]);
    GuidePair(classGuideSmGauge, classGuideSmArrow, speedScores[0], smCondition[k]);
}

bool MainMenu::ClassUpCheck() {
    if (tier >= kTopTier) return false;
    const int32_t t = std::max<int32_t>(tier, 0);
    if (level < levelCondition[t] || originalScores[0] < omCondition[t] || speedScores[0] < smCondition[t])
        return false;
    tier = t + 1;
    SaveProgress();
    return true;
}

// ---- pages ----

void MainMenu::MenuToMenu(int num) {
    if (onMoving || num < 0 || num >= kPageCount) return;
    Owner().StartSequence(PageMove(num));
}

Sequence MainMenu::PageMove(int num) {
    onMoving = true;
    if (num == currentMenuNumber_) {
        onMoving = false;
        co_return;
    }
    const int from = currentMenuNumber_;
    if (menuBarsImage[num]) menuBarsImage[num]->sprite = activeMenuBarIcons[num];
    if (menuBarsImage[from]) menuBarsImage[from]->sprite = inactiveMenuBarIcons[from];
    Sound(0);

    if (menuBars[num])
        Tween::MoveYBy(menuBars[num]->object(), static_cast<float>(menuBarMovingDistance_), movingTime,
                       Ease::EaseOutElastic);
    if (menuPanels[num]) Tween::MoveXBy(menuPanels[num]->object(), -screenWidth_, movingTime, Ease::EaseOutExpo);
    if (menuPanels[from]) Tween::MoveXBy(menuPanels[from]->object(), -screenWidth_, movingTime, Ease::EaseOutExpo);
    const Vec2 camFrom = Camera::position;
    const Vec2 camTo = movingPoints[num];
    Tween::Value(Owner(), 0.f, 1.f, movingTime, Ease::EaseOutExpo, [camFrom, camTo](float t) {
        Camera::position = {camFrom.x + (camTo.x - camFrom.x) * t, camFrom.y + (camTo.y - camFrom.y) * t};
    });
    PutY(menuBars[from], static_cast<float>(menuBarInactivePositionY_));
    if (num == kSettingsPage) SetActive(applyButton, false);

    co_await Wait(movingTime + 0.02f);

    PutY(menuBars[num], static_cast<float>(menuBarActivePositionY_));
    PutAt(menuPanels[num], mainPosition_);
    PutAt(menuPanels[from], subPosition_);
    currentMenuNumber_ = num;
    onMoving = false;
}

// ---- class guide ----

void MainMenu::ClassGuideOpen() {
    if (onMoving) return;
    ClassGuideSetting();
    Sound(1);
    PutAt(classGuidePanel, mainPosition_);
}

void MainMenu::ClassGuideClose() {
    Sound(1);
    PutAt(classGuidePanel, subPosition_);
}

// ---- panels of later screens ----

void MainMenu::OpenOnlineLeaderBoardMainPanel() {
    if (onMoving || reachabilityCheck_.running()) return;
    if (!Device::InternetReachable() || !OnlineSettings::Current()) {
        ErrorMessageOn("network_error");
        return;
    }
    if (!onlineLeaderBoardPanel) {
        ErrorMessageOn("menu_soon_leaderboard");
        return;
    }
    reachabilityCheck_ = Owner().StartSequence(OpenWhenReachable());
}

// The pop-up opens once the service has answered a short check; without an answer it says
// "network_error", as when offline.
Sequence MainMenu::OpenWhenReachable() {
    std::unique_ptr<HttpRequest> check = OnlineLeaderboard::StartReachabilityCheck(kReachabilitySeconds);
    HttpRequest* r = check.get();
    co_await Until([r] { return r->isDone(); });
    if (r->status() == 0) {
        Log::Write("World ranking: no answer from the leaderboard service (" + r->error() + ")");
        ErrorMessageOn("network_error");
        co_return;
    }
    Sound(1);
    SetActive(onlineLeaderBoardPanel, true);
}

void MainMenu::CloseOnlineLeaderBoardMainPanel() {
    if (onMoving) return;
    Sound(1);
    SetActive(onlineLeaderBoardPanel, false);
}

void MainMenu::OpenSkillDescription() {
    if (onMoving) return;
    if (!skillDescriptionPanel) {
        ErrorMessageOn("menu_soon_skills");
        return;
    }
    Sound(1);
    skillDescriptionPanel->SetActive(true);
}

void MainMenu::CloseSkillDescription() {
    if (onMoving) return;
    Sound(1);
    SetActive(skillDescriptionPanel, false);
}

// ---- error pop-up ----

void MainMenu::ErrorMessageOn(const std::string& key) {
    if (errorMessageTextLocalizer) {
        errorMessageTextLocalizer->key = key;
        errorMessageTextLocalizer->Apply();
    }
    SetActive(errorMessageButton, false);
    SetActive(errorMessagePanel, true);
    Sound(2);
    if (errorMessagePanel) errorMessagePanel->StartSequence(ErrorFlash(errorMessageText, errorMessageButton));
    else SetActive(errorMessageButton, true);
}

void MainMenu::ErrorMessageOff() {
    Sound(1);
    SetActive(errorMessagePanel, false);
}

// ---- settings ----

void MainMenu::ApplyLanguage() {
    LocalizationSystem::SetLanguage(currentLanguage);
    if (languageValue) languageValue->Apply();
}

void MainMenu::LanguageChangeLeft() {
    currentLanguage = currentLanguage <= 0 ? kLanguageCount - 1 : std::min(currentLanguage, kLanguageCount) - 1;
    SetActive(applyButton, true);
    ApplyLanguage();
}

void MainMenu::LanguageChangeRight() {
    currentLanguage = (currentLanguage < 0 || currentLanguage >= kLanguageCount - 1) ? 0 : currentLanguage + 1;
    SetActive(applyButton, true);
    ApplyLanguage();
}

void MainMenu::LanguageChangeApply() {
    SaveSettings();
    if (!loading_) Owner().StartSequence(LoadingSequence(kMenuScene));
}

void MainMenu::BgmSettings() {
    if (bgmSlider) bgmVolume_ = bgmSlider->value();
    if (mainBgm) mainBgm->volume = bgmVolume_;
    SaveSettings();
}

void MainMenu::SfxSettings() {
    if (sfxSlider) sfxVolume_ = sfxSlider->value();
    if (sfxManager) sfxManager->VolumeSetting();
    else if (AudioManager::instance) AudioManager::instance->VolumeSetting();
    SaveSettings();
}

void MainMenu::UINegativeSettings() {
    uiNegative = !uiNegative;
    SetActive(uiNegativeToggle, uiNegative);
    Log::Write(uiNegative ? "True" : "False");
    SaveSettings();
}

// ---- game start and loading ----

void MainMenu::GameStart(int sceneIndex) {
    if (sceneIndex == kTutorialScene || !tutorialed) {
        Sound(1);
        SetActive(tutorialMessagePanel, true);
        return;
    }
    if (!loading_) Owner().StartSequence(LoadingSequence(sceneIndex));
}

void MainMenu::OpenTutorialScene() {
    if (!loading_) Owner().StartSequence(LoadingSequence(kTutorialScene));
}

void MainMenu::CloseTutorialMessage() {
    Sound(1);
    tutorialed = true;
    SaveSettings();
    SetActive(tutorialMessagePanel, false);
}

Sequence MainMenu::LoadingSequence(int sceneIndex) {
    if (!SceneManager::exists(sceneIndex)) {
        // Modes of later updates have no scene yet: say so instead of a loading screen that never ends.
        Log::Write("MainMenu: scene " + std::to_string(sceneIndex) + " is not in this build");
        SetActive(tutorialMessagePanel, false);
        ErrorMessageOn(sceneIndex == kTutorialScene ? "menu_soon_tutorial"
                       : sceneIndex == 2           ? "menu_soon_speed"
                                                   : "menu_soon_mode");
        co_return;
    }
    loading_ = true;
    if (loadingTip) {
        loadingTip->key = "loading_tip_" + std::to_string(Random::Range(1, 2));
        loadingTip->Apply();
    }
    auto op = SceneManager::LoadSceneAsync(sceneIndex);
    SetActive(loadingPanel, true);
    while (!op->isDone) {
        const float p = std::clamp(op->progress / 0.9f, 0.f, 1.f) * 100.f;
        SetAnchoredX(loadingGauge, p - 100.f);
        SetText(loadingText, FormatN0(p) + "%");
        co_await NextFrame();
    }
    // Reached only when the load failed: the scene change would have ended this sequence.
    loading_ = false;
    SetActive(loadingPanel, false);
}

// ---- decorations ----

Sequence MainMenu::GroundScrolling(Transform* a, Transform* b, float delay) {
    const float offset = static_cast<float>(Random::Range(-32, -1));
    a->localPosition.x += offset;
    b->localPosition.x += offset;
    for (;;) {
        for (Transform* piece : {a, b}) {
            piece->localPosition.x -= 1.f;
            if (piece->localPosition.x < -64.f) piece->localPosition.x += 128.f;
        }
        co_await Wait(delay);
    }
}

void MainMenu::RewardCoinAndJewel(int32_t rewardCoin, int32_t rewardJewel) {
    SetText(coinRewardText, "+" + std::to_string(rewardCoin));
    SetText(jewelRewardText, "+" + std::to_string(rewardJewel));
    if (coinRewardText) coinRewardText->object().SetActive(true);
    if (jewelRewardText) jewelRewardText->object().SetActive(true);
    SetActive(adBonusButton, false);
    if (coinRewardText) Tween::MoveYBy(coinRewardText->object(), 16.f, 2.f, Ease::EaseOutExpo);
    if (jewelRewardText) Tween::MoveYBy(jewelRewardText->object(), 16.f, 2.f, Ease::EaseOutExpo);
    Owner().StartSequence(RewardDisplay());
}

Sequence MainMenu::RewardDisplay() {
    co_await Wait(2.1f);
    if (coinRewardText) coinRewardText->object().SetActive(false);
    if (jewelRewardText) jewelRewardText->object().SetActive(false);
}

}  // namespace mw
