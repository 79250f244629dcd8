#include "app/AutoplayBackend.h"

#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/ExoticLaser.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_GiantMeteorite.h"
#include "game/enemies/pools/O_HighHomingMeteorite.h"
#include "game/enemies/pools/O_HomingMeteorite.h"
#include "game/enemies/pools/O_MiddleMeteorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_Lifeorite.h"
#include "game/enemies/pools/O_SpdDirectMeteorite.h"
#include "game/enemies/pools/O_SpdGiantMeteorite.h"
#include "game/enemies/pools/O_SpdHighHomingMeteorite.h"
#include "game/enemies/pools/O_SpdHomingMeteorite.h"
#include "game/enemies/pools/O_SpdLifeorite.h"
#include "game/enemies/pools/O_SpdMiddleMeteorite.h"
#include "game/meta/MainMenu.h"
#include "game/modes/tutorial/O_TutorialDirectMeteorite.h"
#include "game/online/OnlineLeaderboard.h"
#include "game/online/OnlineSettings.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/SkillCatalogue.h"

namespace mw {

namespace {
constexpr float kDegrees = 57.29578f;

struct Chord {
    Vec2 a, b;
};

// The chord of the hold circle at `distance` from the centre, facing the angle `theta` (radians).
Chord ChordAt(float theta, float distance) {
    float r = AutoplayBackend::kHoldRadius;
    // A chord may pass anywhere from the centre out to the hold circle.
    float d = Clamp(distance, 0.f, r - 2.f);
    float half = std::acos(d / r);
    return {{r * std::cos(theta - half), r * std::sin(theta - half)},
            {r * std::cos(theta + half), r * std::sin(theta + half)}};
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.SqrLength();
    float t = len2 > 1e-6f ? Clamp(Vec2::Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return Vec2::Distance(p, a + ab * t);
}

template <class Pool>
void ActivePositions(std::vector<Vec2>& out) {
    if (!Pool::instance) return;
    for (auto* c : Pool::instance->pooledObjects)
        if (c && c->object().activeInHierarchy()) out.push_back(c->object().transform.position().xy());
}

Vec2 ScreenOf(Vec2 world) { return Camera::WorldToScreen(Vec3{world, 0}); }
}  // namespace

void AutoplayBackend::Poll(BackendEvents& out) {
    inner_.Poll(out);
    // A game scene has the menu's store too, so where the session began is told by the first scene.
    if (!sessionKnown_) {
        sessionKnown_ = true;
        menuSession_ = LiveMode::Manager() == nullptr;
    }
    if (GameManagerBase* gm = LiveMode::Manager()) {
        rankingDue_ = true;
        if (SpeedModeManager::instance) lastMode_ = 2;
        else if (GameManager::instance) lastMode_ = 1;
        if (LiveMode::Game()) PickSkill(out);
        PlayGame(out, *gm);
    } else {
        LiftAll(out);
        if (MainMenu::instance) PlayMenu(out);
    }
}

// ---- Menu ----

// Taps the button of this name (the first live one) with a finger of its own: down in one frame,
// up in the next, as a quick tap.
bool AutoplayBackend::Tap(BackendEvents& out, const char* buttonName, const char* under) {
    Object* o = nullptr;
    if (!under) {
        o = Scene::Live().Find(buttonName);
    } else if (Object* parent = Scene::Live().Find(under)) {
        if (Transform* t = parent->transform.Find(buttonName)) o = &t->object();
    }
    RectTransform* rect = o ? o->Get<RectTransform>() : nullptr;
    if (!rect) return false;
    Vec2 at = rect->worldRect().center();
    out.touches.push_back({kTapFinger, TouchEvent::Kind::Down, at});
    tapUp_ = at;
    tapPending_ = true;
    return true;
}

// On the results: close a promotion window if one is up, then press Main menu once the buttons
// are there.
void AutoplayBackend::LeaveResults(BackendEvents& out) {
    if (FinishTap(out)) return;
    if (Scene::Live().Find("PromotionPanel") && Tap(out, "CloseButton")) return;
    Tap(out, "MainMenuButton");
}

// The second half of a tap, then a pause before the next one. True while that is going on.
bool AutoplayBackend::FinishTap(BackendEvents& out) {
    if (dragTo_) {
        out.touches.push_back({kTapFinger, TouchEvent::Kind::Move, *dragTo_});
        tapUp_ = *dragTo_;
        dragTo_.reset();
        return true;
    }
    if (tapPending_) {
        out.touches.push_back({kTapFinger, TouchEvent::Kind::Up, tapUp_});
        tapPending_ = false;
        menuWait_ = 30;
        return true;
    }
    return --menuWait_ > 0;
}

// From the menu into an original-mode game: take up the tutorial prompt the first time (the bot
// plays the tutorial before the games), close an error if one is up, go shopping while the
// winnings allow, then press the first mode card's start button.
void AutoplayBackend::PlayMenu(BackendEvents& out) {
    if (FinishTap(out)) return;
    MainMenu& menu = *MainMenu::instance;
    if (menu.scene.loadingPanel && menu.scene.loadingPanel->activeInHierarchy()) return;
    // The first-launch prompt is taken up once; the tutorial marks itself as seen when it starts.
    if (menu.scene.tutorialMessagePanel && menu.scene.tutorialMessagePanel->activeInHierarchy()) {
        Tap(out, menu.settings.tutorialed ? "TutorialNo" : "TutorialYes");
        return;
    }
    if (VisitRankings(out)) return;
    if (menu.scene.errorMessagePanel && menu.scene.errorMessagePanel->activeInHierarchy()) {
        if (menu.scene.errorMessageButton && menu.scene.errorMessageButton->activeInHierarchy()) Tap(out, "ErrorMessageButton");
        return;
    }
    // Spend the winnings first, then back to the first page to play.
    if (std::optional<ShopBot::Gesture> g = shopBot_.Next(menu)) {
        if (g->kind == ShopBot::Gesture::Kind::Wait) return;
        out.touches.push_back({kTapFinger, TouchEvent::Kind::Down, g->from});
        tapUp_ = g->from;
        tapPending_ = true;
        if (g->kind == ShopBot::Gesture::Kind::Drag) dragTo_ = g->to;
        return;
    }
    if (menu.currentMenuNumber() != 0) {
        Tap(out, "MenuBar0");
        return;
    }
    // The two modes in turn, game after game, so one session plays both.
    Tap(out, "StartButton", lastMode_ == 1 ? "SpeedMode" : "OriginalMode");
}

// After each game (and before the first), with online settings: opens the world ranking pop-up
// and both boards, so a menu session uploads and downloads against the server. True while busy.
bool AutoplayBackend::VisitRankings(BackendEvents& out) {
    enum Step { kRecordsTab, kRankingButton, kPopUp, kOriginal, kOriginalLoaded, kCloseOriginal, kSpeed,
                kSpeedLoaded, kCloseSpeed, kClosePopUp, kPlayTab, kDone };
    MainMenu& menu = *MainMenu::instance;
    if (rankingDue_) {
        rankingDue_ = false;
        rankingStep_ = OnlineSettings::Current() ? kRecordsTab : kDone;
    }
    if (rankingStep_ == kDone) return false;
    if (menu.onMoving) return true;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    auto waitFor = [&](bool done) {
        if (rankingWaitUntil_ == 0) rankingWaitUntil_ = now + 10;
        if (!done && now < rankingWaitUntil_) return false;
        rankingWaitUntil_ = 0;
        return true;
    };
    auto live = [](Object* o) { return o && o->activeInHierarchy(); };
    OnlineLeaderboard* board = OnlineLeaderboard::instance;
    switch (rankingStep_) {
    case kRecordsTab: Tap(out, "MenuBar2"); break;
    case kRankingButton: Tap(out, "WorldRankingButton"); break;
    case kPopUp:
        if (live(menu.scene.errorMessagePanel)) {
            // No settings file, or no answer: close the message and go back to playing.
            if (!live(menu.scene.errorMessageButton)) return true;
            Tap(out, "ErrorMessageButton");
            rankingStep_ = kPlayTab;
            return true;
        }
        if (!waitFor(live(menu.scene.onlineLeaderBoardPanel))) return true;
        if (!live(menu.scene.onlineLeaderBoardPanel)) rankingStep_ = kClosePopUp;
        break;
    case kOriginal: Tap(out, "OriginalBoardButton"); break;
    case kOriginalLoaded:
        if (!waitFor(board && board->downloadEnded(0))) return true;
        break;
    case kCloseOriginal: Tap(out, "OriginalBoardCloseButton"); break;
    case kSpeed: Tap(out, "SpeedBoardButton"); break;
    case kSpeedLoaded:
        if (!waitFor(board && board->downloadEnded(1) && board->pendingUploads() == 0)) return true;
        break;
    case kCloseSpeed: Tap(out, "SpeedBoardCloseButton"); break;
    case kClosePopUp:
        if (live(menu.scene.onlineLeaderBoardPanel)) Tap(out, "OnlineLeaderBoardCloseButton");
        break;
    case kPlayTab: Tap(out, "MenuBar0"); break;
    }
    ++rankingStep_;
    return true;
}

void AutoplayBackend::LiftAll(BackendEvents& out) {
    for (auto& f : fingers_) {
        if (!f.down) continue;
        out.touches.push_back({f.id, TouchEvent::Kind::Up, ScreenOf(f.world)});
        f.down = false;
    }
}

void AutoplayBackend::Press(BackendEvents& out, Finger& f, Vec2 world) {
    f.world = world;
    f.down = true;
    out.touches.push_back({f.id, TouchEvent::Kind::Down, ScreenOf(world)});
}

void AutoplayBackend::MoveTo(BackendEvents& out, Finger& f, Vec2 world, bool jump) {
    Vec2 step = world - f.world;
    float len = step.Length();
    if (!jump && len > kFingerStep) step = step * (kFingerStep / len);
    f.world += step;
    out.touches.push_back({f.id, TouchEvent::Kind::Move, ScreenOf(f.world)});
}

void AutoplayBackend::PlayGame(BackendEvents& out, GameManagerBase& gm) {
    WeaponEffect* beam = WeaponEffect::instance;
    if (!beam || !beam->weaponA || !beam->weaponB || Time::timeScale == 0.f) return;
    if (!gm.onGame || TouchControl::tc < 0) {
        LiftAll(out);
        settleFrames_ = 0;
        // A session that began in the menu goes back there from the results and plays again; a
        // game started on its own stays on its results.
        if (menuSession_ && MainMenu::instance && gm.hud.resultPanel->activeInHierarchy()) LeaveResults(out);
        return;
    }
    // Grab the ends one per frame: A first, so touch 0 drives A and touch 1 drives B.
    Object* ends[2] = {beam->weaponA, beam->weaponB};
    for (int i = 0; i < 2; ++i) {
        if (fingers_[i].down) continue;
        if (i == 1 && TouchControl::tc < 1) return;
        Press(out, fingers_[i], ends[i]->transform.position().xy());
        settleFrames_ = 2;
        return;
    }
    if (TouchControl::tc < 2) {
        // A grab did not take (the end moved under the finger): let go and try again.
        if (--settleFrames_ < 0) LiftAll(out);
        return;
    }

    std::vector<Vec2> bonuses, damage;
    ActivePositions<O_Lifeorite>(bonuses);
    ActivePositions<O_SpdLifeorite>(bonuses);
    ActivePositions<O_Damageorite>(damage);

    // A damage bonus inside the ring is picked up with end A in one quick move.
    for (Vec2 d : damage) {
        float r = d.Length();
        if (r > TouchControl::minDistance + 4 && r < TouchControl::maxDistance - 4) {
            MoveTo(out, fingers_[0], d, true);
            return;
        }
    }
    bonuses.insert(bonuses.end(), damage.begin(), damage.end());

    // What to cover: an enemy laser's line first, else the meteorite nearest the planet.
    float theta = 0, distance = 70;
    bool haveTarget = false;
    if (O_ExoticLaser::instance)
        for (ExoticLaser* l : O_ExoticLaser::instance->pooledObjects)
            if (l && l->object().activeInHierarchy()) {
                theta = l->firingAngle() / kDegrees;
                distance = 64;
                haveTarget = true;
                break;
            }
    if (!haveTarget) {
        // From the meteorite pools: a search by tag would walk every object of the scene each frame.
        std::vector<Vec2> meteorites;
        ActivePositions<O_DirectMeteorite>(meteorites);
        ActivePositions<O_MiddleMeteorite>(meteorites);
        ActivePositions<O_GiantMeteorite>(meteorites);
        ActivePositions<O_HomingMeteorite>(meteorites);
        ActivePositions<O_HighHomingMeteorite>(meteorites);
        ActivePositions<O_SpdDirectMeteorite>(meteorites);
        ActivePositions<O_SpdMiddleMeteorite>(meteorites);
        ActivePositions<O_SpdGiantMeteorite>(meteorites);
        ActivePositions<O_SpdHomingMeteorite>(meteorites);
        ActivePositions<O_SpdHighHomingMeteorite>(meteorites);
        ActivePositions<O_TutorialDirectMeteorite>(meteorites);
        float best = std::numeric_limits<float>::max();
        for (Vec2 p : meteorites) {
            float r = p.Length();
            if (r < best) {
                best = r;
                theta = std::atan2(p.y, p.x);
                // Through the meteorite, a little ahead, so it flies along the beam.
                distance = r - 3;
                haveTarget = true;
            }
        }
    }
    if (!haveTarget) {
        // Nothing to shoot: sweep slowly round the ring.
        theta = static_cast<float>(Time::time * 0.8);
        distance = 80;
    }

    // Keep the beam off the bonus meteorites: turn the chord away until it is clear.
    Chord chord = ChordAt(theta, distance);
    const float offsets[] = {0.f, 0.35f, -0.35f, 0.7f, -0.7f, 1.2f, -1.2f, 1.8f, -1.8f, 3.14159f};
    for (float off : offsets) {
        Chord c = ChordAt(theta + off, distance);
        bool clear = true;
        for (Vec2 b : bonuses)
            if (DistanceToSegment(b, c.a, c.b) < 22.f) clear = false;
        if (clear) {
            chord = c;
            break;
        }
    }
    // Keep each finger on the nearer chord end so the ends do not cross over.
    float straight = Vec2::Distance(fingers_[0].world, chord.a) + Vec2::Distance(fingers_[1].world, chord.b);
    float swapped = Vec2::Distance(fingers_[0].world, chord.b) + Vec2::Distance(fingers_[1].world, chord.a);
    if (swapped < straight) std::swap(chord.a, chord.b);
    MoveTo(out, fingers_[0], chord.a, false);
    MoveTo(out, fingers_[1], chord.b, false);
}

// ---- Skill choice ----

namespace {
// Skills the bot prefers, best first: damage, then the skill objects, then the rest.
constexpr std::array<Skill, kSkillCount> kSkillPreference = {
    Skill::DamageUp,      Skill::Critical,     Skill::SubWeapon,     Skill::BlackHole,  Skill::ThreeCushion,
    Skill::ShockWave,     Skill::CoreBreaker,  Skill::Concentration, Skill::SupportAttack, Skill::Freeze,
    Skill::ThirdParty,    Skill::BigBang,      Skill::Overheat,      Skill::FastSupply, Skill::Expansion,
    Skill::LifeUp,        Skill::LifeRecovery};
static_assert(NamesEverySkillOnce(kSkillPreference), "the bot ranks every skill");

// The button whose skill the bot likes best; with few lives left a life skill comes first.
int ChooseSkillButton(const LevelUpPanel& panel, const GameManager& gm) {
    auto offered = [&panel](Skill skill) {
        for (size_t k = 0; k < panel.offeredSkills.size() && k < panel.skillButtons.size(); ++k)
            if (panel.offeredSkills[k] == Number(skill) && panel.skillButtons[k]) return static_cast<int>(k);
        return -1;
    };
    if (gm.currentLife <= 2)
        for (Skill skill : {Skill::LifeRecovery, Skill::LifeUp})
            if (int k = offered(skill); k >= 0) return k;
    for (Skill skill : kSkillPreference)
        if (int k = offered(skill); k >= 0) return k;
    return -1;
}
}  // namespace

void AutoplayBackend::PickSkill(BackendEvents& out) {
    if (skillTapDown_) {
        out.touches.push_back({kSkillFinger, TouchEvent::Kind::Up, skillTapAt_});
        skillTapDown_ = false;
        return;
    }
    LevelUpPanel* panel = LiveMode::Panel();
    GameManager* gm = LiveMode::Game();
    // The buttons are in place once the slide-in has ended (the manager's onUpgrade is cleared).
    if (!panel || !gm || !panel->onSkillSelect || LiveMode::Upgrading() || Time::timeScale == 0.f) return;
    const int k = ChooseSkillButton(*panel, *gm);
    if (k < 0) return;
    // UI world positions are play-area pixels, like touches.
    skillTapAt_ = panel->skillButtons[static_cast<size_t>(k)]->transform().position().xy();
    skillTapDown_ = true;
    out.touches.push_back({kSkillFinger, TouchEvent::Kind::Down, skillTapAt_});
}

}  // namespace mw
