/*
 * Runs one game from the countdown to the results and slides the HUD in and out. Awake resets the
 * values through FirstSetting; Start measures the panels' homes, moves them away and starts
 * StartingCountdown, which leads into UIOpening. Crashed takes lives until LastLifeLost, whose
 * default goes through GameOver and GameoverEffect to the mode's ShowResults; Revive undoes what
 * GameOver hid. Sliding elements share one fraction per group, from 0 at home to 1 away, so their
 * places can be worked out again at a new screen size. Pausing works through Time::timeScale,
 * which the resume and scene-change buttons set back to 1.
 */
#include "game/core/GameManagerBase.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/OnceFlag.h"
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
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/TouchControl.h"
#include "game/enemies/pools/O_BigBangEffect.h"
#include "game/enemies/pools/O_ExplosionEffect.h"
#include "game/enemies/pools/O_Life.h"
#include "game/enemies/pools/O_LifeDestroyEffect.h"
#include "game/enemies/pools/O_VoidLife.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/ResultPanelBase.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LetterBox.h"
#include "game/presentation/WidgetHelpers.h"
#include "game/replay/ReplaySession.h"

#if __has_include("game/online/AdManager.h")
#include "game/online/AdManager.h"
#define MW_HAS_AD_MANAGER 1
#endif

namespace mw {

namespace hud {

void MoveY(RectTransform* r, float dy, float seconds, Ease ease) {
    if (r) Tween::MoveYBy(r->object(), dy, seconds, ease);
}

// Applies the layout chain before reading, so a position reflects anchors or offsets changed just
// before the call; PixelsPerUnit depends on that. A null element gives (0, 0).
Vec2 WorldXY(RectTransform* r) {
    if (!r) return {};
    r->ApplyChain();
    return r->transform().position().xy();
}

}  // namespace hud

using hud::MoveY;
using hud::WorldXY;

namespace {

// Takes an object from a pool whose instance may be missing; logs once per missing pool.
template <class Pool>
Object* Take(const char* poolName) {
    if (!Pool::instance) {
        // Each pool type instantiates its own copy of this function, and so has its own flag: one
        // missing pool does not silence the message for another.
        static OnceFlag warned;
        if (warned.First()) Log::Write(std::string("no pool ") + poolName + " in this scene");
        return nullptr;
    }
    return Pool::instance->GetPooledObject();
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

}  // namespace

// Both hooks add to the same Wiring, and Done closes it after them, so a mode extends the check by
// overriding a hook and calling the base version where it still needs those parts.
void GameManagerBase::CheckSceneReferences(Wiring::OnMissing onMissing) {
    Wiring w("GameManager", onMissing);
    CheckCore(w);
    CheckHud(w);
    w.Done();
}

void GameManagerBase::CheckCore(Wiring& w) {
    w.Require("planetCollider", planetCollider)
        .Require("planet", planet)
        .Require("weapons", weapons)
        .Require("mainBgm", mainBgm)
        .Require("stoneCleaner", stoneCleaner);
}

void GameManagerBase::CheckHud(Wiring& w) {
    hud.CheckPlay(w);
    hud.CheckResults(w);
}

void GameManagerBase::ShiftWorld(RectTransform* r, float dx, float dy) {
    const Vec2 p = WorldXY(r);
    SetWorld(r, {p.x + dx, p.y + dy});
}

// Leaves the button one play-area height up, which is why Start registers it as parked. An
// override has to keep to that distance, or AddSlide works out a wrong home.
void GameManagerBase::PlaceCornerButtons() { ShiftWorld(hud.pauseButton, 0.f, static_cast<float>(realHeight)); }

void GameManagerBase::Awake() {
    Time::targetFrameRate = 60;
    Time::timeScale = 1.f;
    FirstSetting();
}

// Called from Awake, so maxLife is set before LifeSetting in Start creates that many icons. An
// override should call this version first and then set its own values, as GameManager does.
void GameManagerBase::FirstSetting() {
    onGame = true;
    if (planetCollider) planetCollider->SetEnabled(true);
    maxLife = 5;
    currentLife = 5;
    currentScore = 0;
    currentCoin = 0;
    currentJewel = 0;
    gameOverCount = 0;
    SetActive(hud.pausePanel, false);
    SetActive(hud.touchGuard, false);
    SetActive(hud.loadingPanel, false);
    // A mode without results (the tutorial) has neither panel.
    SetActive(hud.resultPanel, false);
    SetActive(hud.revivePanel, false);
    SetActive(stoneCleaner, false);
    uiNegative = PlayerStore::Current() && PlayerStore::Current()->settings.uiNegative;
}

void GameManagerBase::TakePlace(RectTransform* obj, RectTransform* place) {
    if (!obj || !place) return;
    // The target position is read first and written back last, because new anchors and a new pivot
    // change where the element's existing offset puts it.
    Vec2 world = WorldXY(place);
    obj->SetAnchors(place->anchorMin(), place->anchorMax());
    obj->SetPivot(place->pivot());
    obj->ApplyChain();
    SetWorld(obj, world);
}

// The order matters: the play area is read before anything uses its size, the inverted layout is
// taken before homes are measured, and the panels are moved away only after every home is
// registered.
void GameManagerBase::Start() {
    const PlayerStore* store = PlayerStore::Current();
    if (mainBgm) mainBgm->volume = store ? store->BgmVolume() : 1.f;
    uiNegative = store && store->settings.uiNegative;

    LifeSetting();

    ReadPlayArea();

    if (uiNegative) {
        TakePlace(hud.negativeLifeObj, hud.negativeLifePosition);
        TakePlace(hud.negativeScoreObj, hud.negativeScorePosition);
    }
    lifePanelPosition = WorldXY(hud.lifePanel);
    scorePanelPosition = WorldXY(hud.scorePanel);

    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    // The size the slides were fitted to; FollowPlayArea does nothing until the screen differs
    // from it.
    fittedWidth_ = screenWidth;
    fittedHeight_ = screenHeight;
    // The mode measures and registers its panels here, while they still stand at home.
    PrepareModeHud(h, s);
    AddSlide(hud.lifePanel, s, kPanels);
    AddSlide(hud.scorePanel, s, kPanels);
    PlaceCornerButtons();
    AddSlide(hud.pauseButton, 1.f, kCorner, true);
    // A watched game is paused from its banner. Its own pause button is not drawn, but still
    // takes the recorded taps, so a game that was paused is paused again as it was.
    if (ReplaySession::watching())
        if (Image* pause = ImageOf(hud.pauseButton)) pause->color.a = 0.f;
    // Moves the mode's panels away together with the life and score panels, as they share the
    // group. The corner group's fraction is 1 from the start, which matches where its button
    // already stands.
    SetGroupAway(kPanels, 1.f);

    WatchModeValues();
    scoreWatch_ = object().Watch<int32_t>([this] { return currentScore; }, [this](const int32_t&) { ScoreSetting(); });

    StartSequence(StartingCountdown());
}

// Stops at the first icon the pool cannot give, so lifes can hold fewer entries than currentLife.
// The life count itself does not depend on the icons.
void GameManagerBase::LifeSetting() {
    for (int32_t i = 0; i < maxLife; ++i) {
        Object* icon = Take<O_Life>("O_Life");
        if (!icon) break;
        icon->transform.localScale = {1, 1, 1};
        icon->SetActive(true);
        lifes.push_back(icon);
    }
}

void GameManagerBase::ScoreSetting() {
    if (hud.scoreText) hud.scoreText->text = std::to_string(currentScore);
}

// Both moves are relative, so the text must start at the hidden x. Each takes 0.64 s within a wait
// of infoTextDelay; at 1.4 s the text rests for about 0.76 s before it leaves. Modes that return
// true from PlacesInfoText also set the exact x after each wait, so that no error is left over
// from a move.
Sequence GameManagerBase::InfoText(RectTransform* rect) {
    const bool place = PlacesInfoText();
    auto placeX = [rect](float x) {
        Vec3 p = rect->transform().position();
        rect->transform().SetPosition({x, p.y, p.z});
    };
    Tween::MoveXBy(rect->object(), -infoTextDistance, 0.64f, Ease::EaseOutElastic);
    co_await Wait(infoTextDelay);
    if (place) placeX(infoTextAfter);
    Tween::MoveXBy(rect->object(), infoTextDistance, 0.64f, Ease::EaseOutExpo);
    co_await Wait(infoTextDelay);
    if (place) placeX(infoTextBefore);
}

// Takes lives one at a time so that each has its own effect and empty icon. With 2 lives and a
// damage of 3 the second step ends the game and the rest of the damage is dropped. hitsTaken
// counts the hit before the check for remaining lives.
void GameManagerBase::Crashed(int32_t damage) {
    ++hitsTaken;
    // A crash with no life left (a second hit in the same step) does nothing.
    if (currentLife <= 0) return;
    for (int32_t n = 0; n < damage; ++n) {
        currentLife -= 1;
        if (!lifes.empty()) {
            // The newest icon goes first. The effect takes its position before the icon is
            // deactivated and dropped from the list.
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
            // The count is 0 before the hook runs, so a further Crashed returns early and cannot
            // end the game twice.
            currentLife = 0;
            LastLifeLost();
            return;
        }
    }
}

void GameManagerBase::LastLifeLost() {
    // Cleared before GameOver, so that code testing onGame, such as the level-up in GameManager
    // and the pause branch of OnBackKey, already sees the game as ended.
    onGame = false;
    GameOver();
}

// Trades one empty icon for a full one: 3 of 5 lives with 2 empty icons become 4 with 1. At full
// life it does nothing, so Revive can call it maxLife times without overshooting.
void GameManagerBase::Recovery() {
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

// Raises the maximum together with the current life, so 3 of 5 becomes 4 of 6. The number of lives
// missing stays the same, and for that reason the empty icons are not touched.
void GameManagerBase::UnlimitRecovery() {
    maxLife += 1;
    currentLife += 1;
    if (Object* icon = Take<O_Life>("O_Life")) {
        icon->transform.localScale = {1, 1, 1};
        icon->SetActive(true);
        lifes.push_back(icon);
    }
}

// Takes the planet, the weapons and the skill objects out of play at once and leaves the
// explosions and results to GameoverEffect. Revive has to reverse each step, so a new one added
// here needs its counterpart there.
void GameManagerBase::GameOver() {
    ++gameOverCount;
    if (planetCollider) planetCollider->SetEnabled(false);
    ShowSkillObjects(false);
    TouchControl::tc = -1;
    for (Object* w : weapons) {
        if (!w) continue;
        if (Object* fx = Take<O_BigBangEffect>("O_BigBangEffect")) {
            // The effect takes the weapon's position before the weapon is parked at z -20.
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

// Sets off eight explosions 0.1 s apart, at random points up to 4 units from the centre on each
// axis, so the results appear after about 0.8 s. A missing pool leaves out the explosions but not
// the waits.
Sequence GameManagerBase::GameoverEffect() {
    SetActive(planet, false);
    for (int i = 0; i < 8; ++i) {
        float x = Random::Looks().Range(-4.f, 4.f);
        float y = Random::Looks().Range(-4.f, 4.f);
        if (Object* fx = Take<O_ExplosionEffect>("O_ExplosionEffect")) {
            fx->transform.SetPosition({x, y, 0});
            fx->SetActive(true);
        }
        co_await Wait(0.1f);
    }
    SetActive(hud.resultPanel, true);
    ShowResults();
}

void GameManagerBase::SendRevive() { StartSequence(Revive()); }

// Brings back what GameOver took away, then protects the planet for a while. Play is on again as
// soon as onGame is set; only the planet's collider waits for the end of the blinking.
Sequence GameManagerBase::Revive() {
    for (int i = 0; i < 2; ++i) {
        Object* w = weapons[static_cast<size_t>(i)];
        if (!w) continue;
        // Weapon 0 returns to x -48 and weapon 1 to x 48, both at z 0. Their sprites were disabled
        // one by one at the game over, so each is enabled again.
        w->transform.SetPosition({-48.f + 96.f * static_cast<float>(i), 0, 0});
        std::vector<SpriteRenderer*> rs;
        w->GetAllInChildren(rs, true);
        for (auto* r : rs) r->SetEnabled(true);
        w->SetActive(true);
    }
    SetActive(planet, true);
    TouchControl::tc = 0;
    ShowSkillObjects(true);
    // Starting from 0 lives, maxLife calls fill every life and clear one empty icon each.
    for (int32_t i = 0, n = maxLife; i < n; ++i) Recovery();
    onGame = true;
    // Keeps the planet from being hit until the blinking ends.
    if (planetCollider) planetCollider->SetEnabled(false);

    std::vector<SpriteRenderer*> blink;
    for (Object* o : {weapons[0], weapons[1], planet})
        if (o)
            if (auto* r = o->Get<SpriteRenderer>()) blink.push_back(r);
    // Sixteen rounds of 0.1 s half transparent and 0.1 s opaque give 3.2 s of protection. Each
    // round ends on white, so no sprite is left faded.
    for (int i = 0; i < 16; ++i) {
        for (auto* r : blink) r->color = {1, 1, 1, 0.5f};
        co_await Wait(0.1f);
        for (auto* r : blink) r->color = Color::White();
        co_await Wait(0.1f);
    }
    if (planetCollider) planetCollider->SetEnabled(true);
}

// Started by StartingCountdown as a sequence of its own. Both groups slide from waiting to home
// with the same ease and time, and the mode can add its own moves through MoveModePanels.
Sequence GameManagerBase::UIOpening() {
    hudShown_ = true;  // the pause button slides in from now on and takes taps at once
    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    SlideGroupTo(kPanels, 0.f, 2.f, Ease::EaseOutExpo);
    MoveModePanels(true, h, s);
    SlideGroupTo(kCorner, 0.f, 2.f, Ease::EaseOutExpo);
    // Slightly longer than the 2 s slides, so the panels have arrived before they are set exactly
    // at home and the mode settles its own.
    co_await Wait(2.1f);
    SetGroupAway(kPanels, 0.f);
    SettleModePanels();
}

// The way back out: both groups return to a fraction of 1, the panels starting slowly and the
// corner buttons quickly. The wait outlasts the 2 s slides, so a sequence that awaits this one
// goes on with the HUD away.
Sequence GameManagerBase::UIClosing() {
    const float h = static_cast<float>(realHeight);
    const float s = LayoutSign();
    SlideGroupTo(kPanels, 1.f, 2.f, Ease::EaseInExpo);
    MoveModePanels(false, h, s);
    SlideGroupTo(kCorner, 1.f, 2.f, Ease::EaseOutExpo);
    co_await Wait(2.1f);
}

// ---- the sliding HUD ----

float GameManagerBase::HeightUnits(const RectTransform* r) {
    // Climbs to the topmost rect, as the scale belongs to the root canvas. A play area 1920 pixels
    // high at a scale of 1.5 is 1280 units. Without a canvas, or with a scale of zero or less,
    // pixels count as units.
    const RectTransform* top = r;
    while (top && top->parentRect()) top = top->parentRect();
    const auto* canvas = dynamic_cast<const Canvas*>(top);
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    return static_cast<float>(LetterBox::realHeight) / (scale > 0.f ? scale : 1.f);
}

// The element must stand exactly at home, or with `parked` exactly one height away, since its home
// is derived from where it is now. A button parked at y 1240 with dir 1 and a height of 1280 units
// has its home at -40. Null elements are skipped, so the slide list holds no null.
void GameManagerBase::AddSlide(RectTransform* r, float dir, SlideGroup group, bool parked) {
    if (!r) return;
    r->ApplyChain();
    Vec2 home = r->anchoredPosition();
    if (parked) home.y -= dir * HeightUnits(r);
    slides_.push_back({r, home, dir, group});
}

// Places every registered element from its home and its group's fraction: dir 1, a fraction of
// 0.25 and a height of 1280 put it 320 units above home. Both coordinates are written, so another
// move made on a registered element is lost at the next call.
void GameManagerBase::ApplySlides() {
    for (const Slide& sl : slides_)
        sl.rect->SetAnchoredPosition({sl.home.x, sl.home.y + sl.dir * away_[sl.group] * HeightUnits(sl.rect)});
}

void GameManagerBase::SetGroupAway(SlideGroup group, float away) {
    // A slide still running would overwrite the fraction at its next step.
    Tween::Handle{slideTween_[group]}.Cancel();
    away_[group] = away;
    ApplySlides();
}

// Starts from the group's current fraction, so a slide that interrupts another goes on from there
// without a jump. The tween drives the fraction and not a position, which lets the screen change
// size in the middle of a slide.
void GameManagerBase::SlideGroupTo(SlideGroup group, float away, float seconds, Ease ease) {
    Tween::Handle{slideTween_[group]}.Cancel();
    slideTween_[group] = Tween::Value(object(), away_[group], away, seconds, ease, [this, group](float v) {
                             away_[group] = v;
                             ApplySlides();
                         }).id;
}

// Takes the slide's offset off the current world position: an element at y 2000 with dir 1, fully
// away at a height of 1920 pixels, has its home at 80. ApplySlides must have run since the last
// change of size or fraction. An element that was never registered is taken to be at home.
Vec2 GameManagerBase::SlideHome(RectTransform* r) const {
    for (const Slide& sl : slides_)
        if (sl.rect == r) {
            const Vec2 at = WorldXY(r);
            const float pixels = sl.dir * away_[sl.group] * static_cast<float>(LetterBox::realHeight);
            return {at.x, at.y - pixels};
        }
    return WorldXY(r);
}

void GameManagerBase::ReadPlayArea() {
    screenWidth = Screen::width;
    screenHeight = Screen::height;
    realWidth = LetterBox::realWidth;
    realHeight = LetterBox::realHeight;
    // Half the difference goes to each side, so a screen 1920 wide around a play area of 1080 has
    // margins of 420. An odd difference loses its half pixel in the conversion.
    intervalWidth = static_cast<int32_t>((screenWidth - realWidth) * 0.5f);
    intervalHeight = static_cast<int32_t>((screenHeight - realHeight) * 0.5f);
}

// Does nothing before Start has registered a slide, or while the screen keeps its size. The slides
// are placed again before any home is read, because SlideHome works back from the new positions;
// the mode's hook comes last and can rely on both.
void GameManagerBase::FollowPlayArea() {
    if (slides_.empty() || (Screen::width == fittedWidth_ && Screen::height == fittedHeight_)) return;
    fittedWidth_ = Screen::width;
    fittedHeight_ = Screen::height;
    ReadPlayArea();
    ApplySlides();
    lifePanelPosition = SlideHome(hud.lifePanel);
    scorePanelPosition = SlideHome(hud.scorePanel);
    OnPlayAreaChanged();
}

// Takes about 2.55 s in all: 0.32 s fading in the ready image, 0.95 s holding it and 1.28 s
// flashing the start image between yellow and white. Missing images are skipped without changing
// the timing.
Sequence GameManagerBase::StartingCountdown() {
    Image* ready = ImageOf(hud.readyTransform);
    Image* start = ImageOf(hud.startTransform);
    if (hud.readyTransform) hud.readyTransform->object().SetActive(true);
    if (hud.startTransform) hud.startTransform->object().SetActive(false);
    for (int i = 7; i >= 0; --i) {
        // Over eight steps the image rises from y 25 to 32 while its alpha grows from 0.3 to 1.
        if (hud.readyTransform) hud.readyTransform->transform().localPosition = {0, 32.f - static_cast<float>(i), 0};
        if (ready) ready->color = {1, 1, 1, 1.f - 0.1f * static_cast<float>(i)};
        co_await Wait(0.04f);
    }
    co_await Wait(0.9f);
    if (hud.readyTransform) hud.readyTransform->SetSizeDelta({92, 30});
    co_await Wait(0.05f);
    if (hud.readyTransform) hud.readyTransform->object().SetActive(false);
    if (hud.startTransform) hud.startTransform->object().SetActive(true);
    for (int i = 0; i < 8; ++i) {
        if (start) start->color = {1, 1, 0, 1};
        co_await Wait(0.08f);
        if (start) start->color = Color::White();
        co_await Wait(0.08f);
    }
    if (hud.startTransform) hud.startTransform->object().SetActive(false);
    // Runs on its own, so OnCountdownEnd follows at once and does not wait for the panels to
    // arrive.
    StartSequence(UIOpening());
    OnCountdownEnd();
}

// A timeScale of 0 stops the game, and the touch guard covers what lies under the pause panel. The
// mode hears of it last, with the panel already shown.
void GameManagerBase::PauseButton() {
    AudioManager::Play(1);
    Time::timeScale = 0.f;
    SetActive(hud.touchGuard, true);
    SetActive(hud.pausePanel, true);
    OnPausedChanged(true);
}

void GameManagerBase::ResumeButton() {
    AudioManager::Play(1);
    SetActive(hud.pausePanel, false);
    SetActive(hud.touchGuard, false);
    OnPausedChanged(false);
    Time::timeScale = 1.f;
}

void GameManagerBase::OnBackKey() {
    // The pause panel is tested first, so the key closes it whatever else is going on. Outside the
    // results a pause needs a running game, moving time and a visible pause button, which rules
    // out the countdown.
    if (hud.pausePanel->activeSelf()) {
        ResumeButton();
    } else if (!onGame && hud.resultPanel && hud.resultPanel->activeSelf()) {
        // On the results the back key is their Main Menu button.
        if (auto* results = hud.resultPanel->Get<ResultPanelBase>()) results->MainMenuButton();
    } else if (onGame && hudShown_ && Time::timeScale > 0.f && hud.pauseButton->object().activeInHierarchy()) {
        PauseButton();
    }
}

void GameManagerBase::RetryButton() {
    AudioManager::Play(1);
    // PauseButton leaves the time scale at 0, so it is set back before the load starts. ModeHere
    // takes the scene's own mode and falls back on OwnMode.
    Time::timeScale = 1.f;
    StartSequence(LoadAsynchronously(ModeHere(OwnMode()).retryScene));
}

void GameManagerBase::MainmenuButton() {
    AudioManager::Play(1);
    Time::timeScale = 1.f;
    StartSequence(LoadAsynchronously(kMenuSceneIndex));
}

// Acts alike for leaving and returning, so a player who comes back finds the pause panel and
// continues with Resume. While an advertisement is on screen the game's pause state is left alone.
void GameManagerBase::OnApplicationPause(bool paused) {
    Log::Write(std::string("Application Pause ") + (paused ? "True" : "False"));
    if (AdvertisingOnScreen()) return;
    Time::timeScale = 0.f;
    SetActive(hud.touchGuard, true);
    SetActive(hud.pausePanel, true);
    OnPausedChanged(true);
}

void GameManagerBase::ShowLoadProgress(float progress) {
    // A load reports up to 0.9, which is stretched to the full gauge: 0.45 shows 50% with the
    // gauge at x -50, and 0.9 or more shows 100%.
    float p = Clamp01(progress / 0.9f) * 100.f;
    if (hud.loadingGauge) hud.loadingGauge->SetAnchoredPosition({p - 100.f, 0.f});
    if (hud.loadingText) hud.loadingText->text = FormatN0(p) + "%";
}

// Sets the tip before the panel appears, then redraws the progress once a frame until the load is
// done or has failed. The font changes only when the localised entry names one.
Sequence GameManagerBase::LoadAsynchronously(int32_t sceneIndex) {
    if (hud.loadingTip) {
        loadingTipKey = "loading_tip_" + std::to_string(Random::Looks().Range(1, 2));
        LocalizedText tip = LocalizationSystem::GetLocalizedValue(loadingTipKey);
        hud.loadingTip->text = tip.text;
        if (tip.fontIndex) hud.loadingTip->font = FontFix::FontFor(*tip.fontIndex);
    }
    auto op = SceneManager::LoadSceneAsync(sceneIndex);
    SetActive(hud.loadingPanel, true);
    while (op && !op->isDone && !op->failed) {
        ShowLoadProgress(op->progress);
        co_await NextFrame();
    }
    // After a failed load the current scene stays, so the panel is taken away to uncover it.
    if (op && op->failed) SetActive(hud.loadingPanel, false);
}

}  // namespace mw
