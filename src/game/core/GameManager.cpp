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
#include "game/skills/LevelUpPanel.h"
#include "game/skills/Subweapon.h"

#if __has_include("game/online/AdManager.h")
#include "game/online/AdManager.h"
#define MW_HAS_AD_MANAGER 1
#endif

namespace mw {

namespace {

void SetActive(Object* o, bool on) {
    if (o) o->SetActive(on);
}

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

void MoveY(RectTransform* r, float dy, Ease ease) {
    if (r) Tween::MoveYBy(r->object(), dy, 2.f, ease);
}

void SetWorldY(RectTransform* r, float y) {
    if (!r) return;
    Vec3 p = r->transform().position();
    p.y = y;
    r->transform().SetPosition(p);
}

void SetWorld(RectTransform* r, Vec2 xy) {
    if (!r) return;
    Vec3 p = r->transform().position();
    r->transform().SetPosition({xy.x, xy.y, p.z});
}

Vec2 WorldXY(RectTransform* r) {
    if (!r) return {};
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

Image* ImageOf(RectTransform* r) { return r ? r->object().Get<Image>() : nullptr; }

// "{0:N0}": thousands separators, no decimals.
std::string FormatN0(float v) {
    long long n = std::llround(static_cast<double>(v));
    bool neg = n < 0;
    std::string digits = std::to_string(neg ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return neg ? "-" + out : out;
}

}  // namespace

void GameManager::Awake() {
    Time::targetFrameRate = 60;
    Time::timeScale = 1.f;
    FirstSetting();
}

void GameManager::FirstSetting() {
    onGame = true;
    UpgradeFlag() = false;
    if (planetCollider) planetCollider->SetEnabled(true);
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
    SetActive(resultPanel, false);
    SetActive(pausePanel, false);
    SetActive(touchGuard, false);
    SetActive(loadingPanel, false);
    SetActive(revivePanel, false);
    SetActive(stoneCleaner, false);
    uiNegative = MainMenu::instance ? MainMenu::instance->uiNegative : false;
}

void GameManager::Start() {
    if (mainBgm) mainBgm->volume = MainMenu::instance ? MainMenu::instance->BgmVolume() : 1.f;
    uiNegative = MainMenu::instance ? MainMenu::instance->uiNegative : false;

    LifeSetting();

    screenWidth = Screen::width;
    screenHeight = Screen::height;
    realWidth = LetterBox::realWidth;
    realHeight = LetterBox::realHeight;
    intervalWidth = static_cast<int32_t>((screenWidth - realWidth) * 0.5f);
    intervalHeight = static_cast<int32_t>((screenHeight - realHeight) * 0.5f);

    if (uiNegative) {
        const std::pair<RectTransform*, RectTransform*> pairs[] = {
            {negativeLifeObj, negativeLifePosition},
            {negativeScoreObj, negativeScorePosition},
            {negativeExpObj, negativeExpPosition},
            {negativeSkillsObj, negativeSkillsPosition}};
        for (auto [obj, place] : pairs) {
            if (!obj || !place) continue;
            Vec2 world = WorldXY(place);
            obj->SetAnchors(place->anchorMin(), place->anchorMax());
            obj->SetPivot(place->pivot());
            obj->ApplyChain();
            SetWorld(obj, world);
        }
    }

    lifePanelPosition = WorldXY(lifePanel);
    scorePanelPosition = WorldXY(scorePanel);
    expPanelPosition = WorldXY(expPanel);
    skillsPanelPosition = WorldXY(skillsPanel);
    if (LevelUpPanel* panel = Panel()) {
        if (expGaugePosition) panel->originalExpPosition = WorldXY(expGaugePosition);
        if (skillsIconPosition) panel->originalSkillPosition = WorldXY(skillsIconPosition);
        panel->uiNegative = uiNegative;
    }

    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    SetWorldY(lifePanel, lifePanelPosition.y + s * h);
    SetWorldY(scorePanel, scorePanelPosition.y + s * h);
    SetWorldY(expPanel, expPanelPosition.y - s * h);
    SetWorldY(skillsPanel, skillsPanelPosition.y - s * h);
    PlaceCornerButtons();

    if (comboBonusText && levelUpText) {
        infoTextBefore = WorldXY(comboBonusText).x;
        infoTextAfter = WorldXY(levelUpText).x;
        infoTextDistance = infoTextBefore - infoTextAfter;
        Vec3 p = levelUpText->transform().position();
        levelUpText->transform().SetPosition({infoTextBefore, p.y, p.z});
    }

    expWatch_ = object().Watch<float>([this] { return currentExp; }, [this](const float&) { ExpBarSetting(); });
    scoreWatch_ = object().Watch<int32_t>([this] { return currentScore; }, [this](const int32_t&) { ScoreSetting(); });

    StartSequence(StartingCountdown());
}

void GameManager::ShiftWorld(RectTransform* r, float dx, float dy) {
    if (!r) return;
    const Vec2 p = WorldXY(r);
    SetWorld(r, {p.x + dx, p.y + dy});
}

void GameManager::PlaceCornerButtons() { ShiftWorld(pauseButton, 0.f, static_cast<float>(realHeight)); }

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
    if (!UpgradeFlag() && expGauge) expGauge->SetAnchoredPosition({currentExp / maxExp * 100.f - 100.f, 0.f});
    if (currentExp >= maxExp && onGame) {
        if (expGauge) expGauge->SetAnchoredPosition({0.f, 0.f});
        UpgradeFlag() = true;
        currentExp = 0.f;
        currentLevel += 1;
        maxExp += currentLevel < 10 ? 10.f : 1.f;
        if (Player::instance) Player::instance->currentDamage *= 1.05f;
        LeveledUp();
        if (LevelUpPanel* panel = Panel()) panel->LevelUp();
        if (levelUpText) StartSequence(InfoText(levelUpText));
    }
}

void GameManager::ScoreSetting() {
    if (scoreText) scoreText->text = std::to_string(currentScore);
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
    if (planetCollider) planetCollider->SetEnabled(false);
    if (Subweapon::instance && Subweapon::instance->currentSubweaponLevel > 0) SetActive(subweapon, false);
    if (currentThirdPartyLevel > 0) SetActive(thirdParty, false);
    TouchControl::tc = -1;
    for (Object* w : weapons) {
        if (!w) continue;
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
    SetActive(planet, false);
    for (int i = 0; i < 8; ++i) {
        float x = Random::Range(-4.f, 4.f);
        float y = Random::Range(-4.f, 4.f);
        if (Object* fx = Take<O_ExplosionEffect>("O_ExplosionEffect")) {
            fx->transform.SetPosition({x, y, 0});
            fx->SetActive(true);
        }
        co_await Wait(0.1f);
    }
    SetActive(resultPanel, true);
    if (ResultPanel::instance) ResultPanel::instance->GameOver();
}

void GameManager::SendRevive() { StartSequence(Revive()); }

Sequence GameManager::Revive() {
    for (int i = 0; i < 2; ++i) {
        Object* w = weapons[static_cast<size_t>(i)];
        if (!w) continue;
        w->transform.SetPosition({-48.f + 96.f * static_cast<float>(i), 0, 0});
        std::vector<SpriteRenderer*> rs;
        w->GetAllInChildren(rs, true);
        for (auto* r : rs) r->SetEnabled(true);
        w->SetActive(true);
    }
    SetActive(planet, true);
    TouchControl::tc = 0;
    if (Subweapon::instance && Subweapon::instance->currentSubweaponLevel > 0) SetActive(subweapon, true);
    if (currentThirdPartyLevel > 0) SetActive(thirdParty, true);
    for (int32_t i = 0, n = maxLife; i < n; ++i) Recovery();
    onGame = true;
    if (planetCollider) planetCollider->SetEnabled(false);

    std::vector<SpriteRenderer*> blink;
    for (Object* o : {weapons[0], weapons[1], planet})
        if (o)
            if (auto* r = o->Get<SpriteRenderer>()) blink.push_back(r);
    for (int i = 0; i < 16; ++i) {
        for (auto* r : blink) r->color = {1, 1, 1, 0.5f};
        co_await Wait(0.1f);
        for (auto* r : blink) r->color = Color::White();
        co_await Wait(0.1f);
    }
    if (planetCollider) planetCollider->SetEnabled(true);
}

Sequence GameManager::UIOpening() {
    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    MoveY(lifePanel, -s * h, Ease::EaseOutExpo);
    MoveY(scorePanel, -s * h, Ease::EaseOutExpo);
    MoveY(expPanel, s * h, Ease::EaseOutExpo);
    MoveY(skillsPanel, s * h, Ease::EaseOutExpo);
    MoveY(pauseButton, -h, Ease::EaseOutExpo);
    co_await Wait(2.1f);
    SetWorld(lifePanel, lifePanelPosition);
    SetWorld(scorePanel, scorePanelPosition);
    SetWorld(expPanel, expPanelPosition);
    SetWorld(skillsPanel, skillsPanelPosition);
}

Sequence GameManager::UIClosing() {
    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    MoveY(lifePanel, s * h, Ease::EaseInExpo);
    MoveY(scorePanel, s * h, Ease::EaseInExpo);
    MoveY(expPanel, -s * h, Ease::EaseInExpo);
    MoveY(skillsPanel, -s * h, Ease::EaseInExpo);
    MoveY(pauseButton, h, Ease::EaseOutExpo);
    if (Player::instance && Player::instance->comboPanel)
        Tween::MoveXBy(*Player::instance->comboPanel, h, 2.f, Ease::EaseInExpo);
    co_await Wait(2.1f);
}

Sequence GameManager::StartingCountdown() {
    Image* ready = ImageOf(readyTransform);
    Image* start = ImageOf(startTransform);
    if (readyTransform) readyTransform->object().SetActive(true);
    if (startTransform) startTransform->object().SetActive(false);
    for (int i = 7; i >= 0; --i) {
        if (readyTransform) readyTransform->transform().localPosition = {0, 32.f - static_cast<float>(i), 0};
        if (ready) ready->color = {1, 1, 1, 1.f - 0.1f * static_cast<float>(i)};
        co_await Wait(0.04f);
    }
    co_await Wait(0.9f);
    if (readyTransform) readyTransform->SetSizeDelta({92, 30});
    co_await Wait(0.05f);
    if (readyTransform) readyTransform->object().SetActive(false);
    if (startTransform) startTransform->object().SetActive(true);
    for (int i = 0; i < 8; ++i) {
        if (start) start->color = {1, 1, 0, 1};
        co_await Wait(0.08f);
        if (start) start->color = Color::White();
        co_await Wait(0.08f);
    }
    if (startTransform) startTransform->object().SetActive(false);
    StartSequence(UIOpening());
}

void GameManager::PauseButton() {
    AudioManager::Play(1);
    Time::timeScale = 0.f;
    SetActive(touchGuard, true);
    SetActive(pausePanel, true);
}

void GameManager::ResumeButton() {
    AudioManager::Play(1);
    SetActive(pausePanel, false);
    SetActive(touchGuard, false);
    Time::timeScale = 1.f;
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
    SetActive(touchGuard, true);
    SetActive(pausePanel, true);
}

void GameManager::ShowLoadProgress(float progress) {
    float p = Clamp01(progress / 0.9f) * 100.f;
    if (loadingGauge) loadingGauge->SetAnchoredPosition({p - 100.f, 0.f});
    if (loadingText) loadingText->text = FormatN0(p) + "%";
}

Sequence GameManager::LoadAsynchronously(int32_t sceneIndex) {
    if (loadingTip) {
        loadingTipKey = "loading_tip_" + std::to_string(Random::Range(1, 2));
        LocalizedText tip = LocalizationSystem::GetLocalizedValue(loadingTipKey);
        loadingTip->text = tip.text;
        if (tip.fontIndex) loadingTip->font = *tip.fontIndex == LocalizationSystem::japaneseFont ? "unifont_jp" : "unifont";
    }
    auto op = SceneManager::LoadSceneAsync(sceneIndex);
    SetActive(loadingPanel, true);
    while (op && !op->isDone && !op->failed) {
        ShowLoadProgress(op->progress);
        co_await NextFrame();
    }
    if (op && op->failed) SetActive(loadingPanel, false);
}

}  // namespace mw
