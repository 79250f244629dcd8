// The autoplay bot: wraps a backend and adds finger events, as a player's fingers would, so the
// game is played through the same touch input. It holds both weapon ends and lays the beam across
// the meteorites that will land first (tough ones early, along their path), keeps it off bonus
// meteorites, picks up damage bonuses with an end, never leaves a laser about to fire open and goes
// for a quick kill when the combo is about to lapse (docs/autoplay.md). At a level-up it taps one
// of the offered skills with a third finger, to a plan for a long game.
// It plays the tutorial as it plays the original mode, and takes up the menu's first-launch prompt.
// It plays either mode the same way; a session begun in the menu starts the two modes in turn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Backend.h"
#include "app/ShopBot.h"
#include "game/modes/GameModes.h"
#include "engine/Math.h"

namespace mw {

class GameManagerBase;

class AutoplayBackend final : public Backend {
public:
    // What a session asks of the bot beyond playing: to let go some seconds into each game (so
    // games end by themselves), and to watch the best verified game of the world ranking.
    struct Habits {
        std::optional<double> letGoSeconds;
        bool watchRanking = false;
        bool playDaily = false;  // the Daily button instead of the mode cards
    };
    explicit AutoplayBackend(Backend& inner) : inner_(inner) {}
    AutoplayBackend(Backend& inner, Habits habits) : inner_(inner), habits_(habits) {}

    bool headless() const override { return inner_.headless(); }
    void Poll(BackendEvents& out) override;
    double FrameSeconds() override { return inner_.FrameSeconds(); }
    void Present() override { inner_.Present(); }
    AudioDevice& audio() override { return inner_.audio(); }
    void FixPlayArea(int width, int height) override { inner_.FixPlayArea(width, height); }
    void SetTextInput(bool on, Rect area) override { inner_.SetTextInput(on, area); }

    // World units an end may travel per frame (a fast but continuous finger).
    static constexpr float kFingerStep = 40.f;
    // Radius of the circle the bot keeps the ends on, just inside the outer ring (4 units inside
    // it: the circle widens with the ring at each expansion).
    static constexpr float kHoldRadius = 92.f;

    // An enemy laser as the bot sees it.
    struct Laser {
        Vec2 direction;   // from the centre towards the gun
        float untilFire;  // seconds until it fires; 0 while it fires
    };

private:
    struct Finger {
        int64_t id;
        bool down = false;
        Vec2 world;  // where the finger is, in world units
    };
    // Either mode's game: the same fingers on the same weapon ends.
    void PlayGame(BackendEvents& out, GameManagerBase& gm);
    std::vector<Laser> WatchLasers();
    void PlayMenu(BackendEvents& out);
    bool VisitRankings(BackendEvents& out);
    void LeaveResults(BackendEvents& out);
    bool FinishTap(BackendEvents& out);
    // Taps the first live button of this name, or the one of that name under the object `under`.
    bool Tap(BackendEvents& out, const char* buttonName, const char* under = nullptr);
    void LiftAll(BackendEvents& out);
    void Press(BackendEvents& out, Finger& f, Vec2 world);
    void MoveTo(BackendEvents& out, Finger& f, Vec2 world, bool jump);

    // Skill choice, apart from the weapon fingers: a tap (down one frame, up the next) on a skill
    // button once the level-up panel has slid in.
    void PickSkill(BackendEvents& out);
    static constexpr int64_t kSkillFinger = 9003;
    bool skillTapDown_ = false;
    Vec2 skillTapAt_;  // play-area pixels

    static constexpr int64_t kTapFinger = 9100;
    Backend& inner_;
    Habits habits_;
    double gameStart_ = -1;      // the game time the game being played began at
    bool watchAsked_ = false;    // the ranking's Watch was pressed
    Vec2 tapUp_;
    bool tapPending_ = false;
    // A drag: the finger went down last frame and moves to here before it lifts.
    std::optional<Vec2> dragTo_;
    ShopBot shopBot_;
    int menuWait_ = 30;
    GameMode lastMode_ = GameMode::Speed;  // the mode with records played last; the menu starts the other
    bool sessionKnown_ = false;
    bool menuSession_ = false;  // the session began in the menu, so games go back there
    std::array<Finger, 2> fingers_{Finger{9001}, Finger{9002}};
    int settleFrames_ = 0;
    // Each enemy laser seen, from when its warning showed, and whether it has fired yet.
    struct LaserSighting {
        const void* laser;
        double since;
        bool fired;
    };
    std::vector<LaserSighting> lasersSeen_;

    // The world ranking visit of each menu visit (only with online settings): the records tab,
    // the ranking button, each board opened until its download has ended, then back to play.
    bool rankingDue_ = true;  // set again by every game
    int rankingStep_ = 0;
    double rankingWaitUntil_ = 0;  // wall-clock seconds (steady clock)
};

}  // namespace mw
