#include "game/core/GameManager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Player.h"
#include "game/core/TouchControl.h"
#include "game/enemies/pools/O_BigBangEffect.h"
#include "game/enemies/pools/O_ExplosionEffect.h"
#include "game/enemies/pools/O_Life.h"
#include "game/enemies/pools/O_LifeDestroyEffect.h"
#include "game/enemies/pools/O_VoidLife.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/MainMenu.h"
#include "game/meta/ResultPanel.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LetterBox.h"
#include "game/presentation/WidgetHelpers.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/Subweapon.h"

#if __has_include("game/online/AdManager.h")
#include "game/online/AdManager.h"
#define MW_HAS_AD_MANAGER 1
#endif

namespace mw {

namespace {

// Takes an object from a pool whose instance may be missing; logs once per missing pool.
template <class Pool>
Object* Take(const char* poolName) {
    if (!Pool::instance) {
        static bool warned = false;
        if (!warned) Log::Write(std::string("no pool ") + poolName + " in this scene");
        warned = true;
        return nullptr;
    }
    return Pool::instance->GetPooledObject();
}

void MoveY(RectTransform* r, float dy, Ease ease) { Tween::MoveYBy(r->object(), dy, 2.f, ease); }

Vec2 WorldXY(RectTransform* r) {
    r->ApplyChain();
    return r->transform().position().xy();
}

// An advertisement is on screen (none can be while the ads flow is absent).
bool AdvertisingOnScreen() {
#ifdef MW_HAS_AD_MANAGER
    return AdManager::onAd;
#else
    return false;
#endif
}

}  // namespace

void GameManager::CheckSceneReferences(Wiring::OnMissing onMissing) {
    Wiring w("GameManager", onMissing);
    CheckCore(w);
    hud.Check(w);
    w.Done();
}

void GameManager::CheckCore(Wiring& w) {
    w.Require("planetCollider", planetCollider)
        .Require("planet", planet)
        .Require("weapons", weapons)
        .Require("subweapon", subweapon)
        .Require("thirdParty", thirdParty)
        .Require("mainBgm", mainBgm)
        .Require("stoneCleaner", stoneCleaner);
}

void GameManager::Awake() {
    Time::targetFrameRate = 60;
    Time::timeScale = 1.f;
    FirstSetting();
}

void GameManager::FirstSetting() {
    onGame = true;
    UpgradeFlag() = false;
    planetCollider->SetEnabled(true);
    maxExp = 50.f;
    maxLife = 5;
    currentLife = 5;
    currentScore = 0;
    currentLevel = 1;
    currentExp = 0.f;
    currentCoin = 0;
    currentJewel = 0;
    currentThirdPartyLevel = 0;
    gameOverCount = 0;
    hud.pausePanel->SetActive(false);
    hud.touchGuard->SetActive(false);
    hud.loadingPanel->SetActive(false);
    // A mode without results (the tutorial) has neither panel.
    if (hud.resultPanel) hud.resultPanel->SetActive(false);
    if (hud.revivePanel) hud.revivePanel->SetActive(false);
    stoneCleaner->SetActive(false);
    uiNegative = MainMenu::instance ? MainMenu::instance->settings.uiNegative : false;
}

void GameManager::Start() {
    mainBgm->volume = MainMenu::instance ? MainMenu::instance->BgmVolume() : 1.f;
    uiNegative = MainMenu::instance ? MainMenu::instance->settings.uiNegative : false;

    LifeSetting();

    screenWidth = Screen::width;
    screenHeight = Screen::height;
    realWidth = LetterBox::realWidth;
    realHeight = LetterBox::realHeight;
    intervalWidth = static_cast<int32_t>((screenWidth - realWidth) * 0.5f);
    intervalHeight = static_cast<int32_t>((screenHeight - realHeight) * 0.5f);

    if (uiNegative) {
        const std::pair<RectTransform*, RectTransform*> pairs[] = {
            {hud.negativeLifeObj, hud.negativeLifePosition},
            {hud.negativeScoreObj, hud.negativeScorePosition},
            {hud.negativeExpObj, hud.negativeExpPosition},
            {hud.negativeSkillsObj, hud.negativeSkillsPosition}};
        for (auto [obj, place] : pairs) TakePlace(obj, place);
    }

    lifePanelPosition = WorldXY(hud.lifePanel);
    scorePanelPosition = WorldXY(hud.scorePanel);
    expPanelPosition = WorldXY(hud.expPanel);
    skillsPanelPosition = WorldXY(hud.skillsPanel);
    if (LevelUpPanel* panel = Panel()) {
        if (hud.expGaugePosition) panel->originalExpPosition = WorldXY(hud.expGaugePosition);
        if (hud.skillsIconPosition) panel->originalSkillPosition = WorldXY(hud.skillsIconPosition);
        panel->uiNegative = uiNegative;
    }

    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    SetWorldY(hud.lifePanel, lifePanelPosition.y + s * h);
    SetWorldY(hud.scorePanel, scorePanelPosition.y + s * h);
    SetWorldY(hud.expPanel, expPanelPosition.y - s * h);
    SetWorldY(hud.skillsPanel, skillsPanelPosition.y - s * h);
    PlaceCornerButtons();

    infoTextBefore = WorldXY(hud.comboBonusText).x;
    infoTextAfter = WorldXY(hud.levelUpText).x;
    infoTextDistance = infoTextBefore - infoTextAfter;
    Vec3 p = hud.levelUpText->transform().position();
    hud.levelUpText->transform().SetPosition({infoTextBefore, p.y, p.z});

    expWatch_ = object().Watch<float>([this] { return currentExp; }, [this](const float&) { ExpBarSetting(); });
    scoreWatch_ = object().Watch<int32_t>([this] { return currentScore; }, [this](const int32_t&) { ScoreSetting(); });

    StartSequence(StartingCountdown());
}

void GameManager::TakePlace(RectTransform* obj, RectTransform* place) {
    Vec2 world = WorldXY(place);
    obj->SetAnchors(place->anchorMin(), place->anchorMax());
    obj->SetPivot(place->pivot());
    obj->ApplyChain();
    SetWorld(obj, world);
}

void GameManager::ShiftWorld(RectTransform* r, float dx, float dy) {
    const Vec2 p = WorldXY(r);
    SetWorld(r, {p.x + dx, p.y + dy});
}

void GameManager::PlaceCornerButtons() { ShiftWorld(hud.pauseButton, 0.f, static_cast<float>(realHeight)); }

LevelUpPanel* GameManager::Panel() const { return LevelUpPanel::instance; }

void GameManager::LifeSetting() {
    for (int32_t i = 0; i < maxLife; ++i) {
        Object* icon = Take<O_Life>("O_Life");
        if (!icon) break;
        icon->transform.localScale = {1, 1, 1};
        icon->SetActive(true);
        lifes.push_back(icon);
    }
}

void GameManager::ExpBarSetting() {
    if (!UpgradeFlag()) hud.expGauge->SetAnchoredPosition({currentExp / maxExp * 100.f - 100.f, 0.f});
    if (currentExp >= maxExp && onGame) {
        hud.expGauge->SetAnchoredPosition({0.f, 0.f});
        UpgradeFlag() = true;
        currentExp = 0.f;
        currentLevel += 1;
        maxExp += currentLevel < 10 ? 10.f : 1.f;
        if (Player::instance) Player::instance->currentDamage *= 1.05f;
        LeveledUp();
        if (LevelUpPanel* panel = Panel()) panel->LevelUp();
        StartSequence(InfoText(hud.levelUpText));
    }
}

void GameManager::ScoreSetting() {
    hud.scoreText->text = std::to_string(currentScore);
}

Sequence GameManager::InfoText(RectTransform* rect) {
    Tween::MoveXBy(rect->object(), -infoTextDistance, 0.64f, Ease::EaseOutElastic);
    co_await Wait(infoTextDelay);
    Tween::MoveXBy(rect->object(), infoTextDistance, 0.64f, Ease::EaseOutExpo);
    co_await Wait(infoTextDelay);
}

void GameManager::Crashed(int32_t damage) {
    // A crash with no life left (a second hit in the same step) does nothing.
    if (currentLife <= 0) return;
    for (int32_t n = 0; n < damage; ++n) {
        currentLife -= 1;
        if (!lifes.empty()) {
            Object* last = lifes.back();
            if (Object* fx = Take<O_LifeDestroyEffect>("O_LifeDestroyEffect")) {
                fx->transform.SetPosition(last->transform.position());
                fx->transform.localScale = {1, 1, 1};
                fx->SetActive(true);
            }
            last->SetActive(false);
            lifes.pop_back();
        }
        if (Object* empty = Take<O_VoidLife>("O_VoidLife")) {
            empty->transform.localScale = {1, 1, 1};
            empty->SetActive(true);
            voidLifes.push_back(empty);
        }
        if (currentLife <= 0) {
            currentLife = 0;
            LastLifeLost();
            return;
        }
    }
}

void GameManager::LastLifeLost() {
    onGame = false;
    GameOver();
}

void GameManager::Recovery() {
    if (currentLife >= maxLife) return;
    currentLife += 1;
    if (Object* icon = Take<O_Life>("O_Life")) {
        icon->transform.localScale = {1, 1, 1};
        icon->SetActive(true);
        lifes.push_back(icon);
    }
    if (!voidLifes.empty()) {
        voidLifes.front()->SetActive(false);
        voidLifes.erase(voidLifes.begin());
    }
}

void GameManager::UnlimitRecovery() {
    maxLife += 1;
    currentLife += 1;
    if (Object* icon = Take<O_Life>("O_Life")) {
        icon->transform.localScale = {1, 1, 1};
        icon->SetActive(true);
        lifes.push_back(icon);
    }
}

void GameManager::GameOver() {
    ++gameOverCount;
    planetCollider->SetEnabled(false);
    if (Subweapon::instance && Subweapon::instance->currentSubweaponLevel > 0) subweapon->SetActive(false);
    if (currentThirdPartyLevel > 0) thirdParty->SetActive(false);
    TouchControl::tc = -1;
    if (LevelUpPanel::instance) LevelUpPanel::instance->EndOfGame();
    for (Object* w : weapons) {
        if (Object* fx = Take<O_BigBangEffect>("O_BigBangEffect")) {
            fx->transform.SetPosition(w->transform.position());
            fx->SetActive(true);
        }
        w->transform.SetPosition({0, 0, -20});
        // Nothing culls by depth here, so the parked ends are hidden as well.
        std::vector<SpriteRenderer*> rs;
        w->GetAllInChildren(rs, true);
        for (auto* r : rs) r->SetEnabled(false);
    }
    StartSequence(GameoverEffect());
}

Sequence GameManager::GameoverEffect() {
    planet->SetActive(false);
    for (int i = 0; i < 8; ++i) {
        float x = Random::Looks().Range(-4.f, 4.f);
        float y = Random::Looks().Range(-4.f, 4.f);
        if (Object* fx = Take<O_ExplosionEffect>("O_ExplosionEffect")) {
            fx->transform.SetPosition({x, y, 0});
            fx->SetActive(true);
        }
        co_await Wait(0.1f);
    }
    hud.resultPanel->SetActive(true);
    if (ResultPanel::instance) ResultPanel::instance->GameOver();
}

void GameManager::SendRevive() { StartSequence(Revive()); }

Sequence GameManager::Revive() {
    for (int i = 0; i < 2; ++i) {
        Object* w = weapons[static_cast<size_t>(i)];
        w->transform.SetPosition({-48.f + 96.f * static_cast<float>(i), 0, 0});
        std::vector<SpriteRenderer*> rs;
        w->GetAllInChildren(rs, true);
        for (auto* r : rs) r->SetEnabled(true);
        w->SetActive(true);
    }
    planet->SetActive(true);
    TouchControl::tc = 0;
    if (Subweapon::instance && Subweapon::instance->currentSubweaponLevel > 0) subweapon->SetActive(true);
    if (currentThirdPartyLevel > 0) thirdParty->SetActive(true);
    for (int32_t i = 0, n = maxLife; i < n; ++i) Recovery();
    onGame = true;
    planetCollider->SetEnabled(false);

    std::vector<SpriteRenderer*> blink;
    for (Object* o : {weapons[0], weapons[1], planet})
        if (auto* r = o->Get<SpriteRenderer>()) blink.push_back(r);
    for (int i = 0; i < 16; ++i) {
        for (auto* r : blink) r->color = {1, 1, 1, 0.5f};
        co_await Wait(0.1f);
        for (auto* r : blink) r->color = Color::White();
        co_await Wait(0.1f);
    }
    planetCollider->SetEnabled(true);
}

Sequence GameManager::UIOpening() {
    hudShown_ = true;  // the pause button slides in from now on and takes taps at once
    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    MoveY(hud.lifePanel, -s * h, Ease::EaseOutExpo);
    MoveY(hud.scorePanel, -s * h, Ease::EaseOutExpo);
    MoveY(hud.expPanel, s * h, Ease::EaseOutExpo);
    MoveY(hud.skillsPanel, s * h, Ease::EaseOutExpo);
    MoveY(hud.pauseButton, -h, Ease::EaseOutExpo);
    co_await Wait(2.1f);
    SetWorld(hud.lifePanel, lifePanelPosition);
    SetWorld(hud.scorePanel, scorePanelPosition);
    SetWorld(hud.expPanel, expPanelPosition);
    SetWorld(hud.skillsPanel, skillsPanelPosition);
}

Sequence GameManager::UIClosing() {
    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    MoveY(hud.lifePanel, s * h, Ease::EaseInExpo);
    MoveY(hud.scorePanel, s * h, Ease::EaseInExpo);
    MoveY(hud.expPanel, -s * h, Ease::EaseInExpo);
    MoveY(hud.skillsPanel, -s * h, Ease::EaseInExpo);
    MoveY(hud.pauseButton, h, Ease::EaseOutExpo);
    if (Player::instance && Player::instance->comboPanel)
        Tween::MoveXBy(*Player::instance->comboPanel, h, 2.f, Ease::EaseInExpo);
    co_await Wait(2.1f);
}

Sequence GameManager::StartingCountdown() {
    // The images are looked up on the objects the builder gave: a stand-in has none to tint.
    Image* ready = hud.readyTransform->object().Get<Image>();
    Image* start = hud.startTransform->object().Get<Image>();
    hud.readyTransform->object().SetActive(true);
    hud.startTransform->object().SetActive(false);
    for (int i = 7; i >= 0; --i) {
        hud.readyTransform->transform().localPosition = {0, 32.f - static_cast<float>(i), 0};
        if (ready) ready->color = {1, 1, 1, 1.f - 0.1f * static_cast<float>(i)};
        co_await Wait(0.04f);
    }
    co_await Wait(0.9f);
    hud.readyTransform->SetSizeDelta({92, 30});
    co_await Wait(0.05f);
    hud.readyTransform->object().SetActive(false);
    hud.startTransform->object().SetActive(true);
    for (int i = 0; i < 8; ++i) {
        if (start) start->color = {1, 1, 0, 1};
        co_await Wait(0.08f);
        if (start) start->color = Color::White();
        co_await Wait(0.08f);
    }
    hud.startTransform->object().SetActive(false);
    StartSequence(UIOpening());
}

void GameManager::PauseButton() {
    AudioManager::Play(1);
    Time::timeScale = 0.f;
    hud.touchGuard->SetActive(true);
    hud.pausePanel->SetActive(true);
    if (LevelUpPanel::instance) LevelUpPanel::instance->SetInfoHidden(true);
}

void GameManager::ResumeButton() {
    AudioManager::Play(1);
    hud.pausePanel->SetActive(false);
    hud.touchGuard->SetActive(false);
    if (LevelUpPanel::instance) LevelUpPanel::instance->SetInfoHidden(false);
    Time::timeScale = 1.f;
}

void GameManager::OnBackKey() {
    if (hud.pausePanel->activeSelf()) {
        ResumeButton();
    } else if (onGame && hudShown_ && Time::timeScale > 0.f && hud.pauseButton->object().activeInHierarchy()) {
        PauseButton();
    }
}

void GameManager::RetryButton() {
    AudioManager::Play(1);
    Time::timeScale = 1.f;
    StartSequence(LoadAsynchronously(1));
}

void GameManager::MainmenuButton() {
    AudioManager::Play(1);
    Time::timeScale = 1.f;
    StartSequence(LoadAsynchronously(0));
}

void GameManager::OnApplicationPause(bool paused) {
    Log::Write(std::string("Application Pause ") + (paused ? "True" : "False"));
    if (AdvertisingOnScreen()) return;
    Time::timeScale = 0.f;
    hud.touchGuard->SetActive(true);
    hud.pausePanel->SetActive(true);
    if (LevelUpPanel::instance) LevelUpPanel::instance->SetInfoHidden(true);
}

void GameManager::ShowLoadProgress(float progress) {
    float p = Clamp01(progress / 0.9f) * 100.f;
    hud.loadingGauge->SetAnchoredPosition({p - 100.f, 0.f});
    hud.loadingText->text = FormatN0(p) + "%";
}

Sequence GameManager::LoadAsynchronously(int32_t sceneIndex) {
    loadingTipKey = "loading_tip_" + std::to_string(Random::Looks().Range(1, 2));
    LocalizedText tip = LocalizationSystem::GetLocalizedValue(loadingTipKey);
    hud.loadingTip->text = tip.text;
    if (tip.fontIndex) hud.loadingTip->font = *tip.fontIndex == LocalizationSystem::japaneseFont ? "unifont_jp" : "unifont";
    auto op = SceneManager::LoadSceneAsync(sceneIndex);
    hud.loadingPanel->SetActive(true);
    while (op && !op->isDone && !op->failed) {
        ShowLoadProgress(op->progress);
        co_await NextFrame();
    }
    if (op && op->failed) hud.loadingPanel->SetActive(false);
}

}  // namespace mw
