// Lives, experience, game over, revive, pause and scene loads of the original mode's manager.
#include <gtest/gtest.h>
#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "game/core/BackKey.h"

#include <array>
#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <type_traits>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/TouchControl.h"
#include "game/meta/ResultPanel.h"
#include "game/skills/LevelUpPanel.h"
#include "game/core/CoreSceneFixture.h"

namespace mw {
namespace {

// Plays a freshly built core scene by writing the manager's fields or calling its methods, letting
// frames or seconds pass, and reading back the manager, the HUD and the life icons. Writes to
// currentExp and currentScore are given a frame or two to take effect, while calls such as Crashed
// and SendRevive are checked at once. ExpThresholds reuses the fixture to run one test body over a
// table of level-ups. The scene starts in its countdown, so tests that need the HUD in place first
// let five seconds pass.
class GameManagerTest : public test::CoreSceneFixture {
protected:
    // Every life icon shown is live, and the two lists add up to the capacity.
    void ExpectIcons() {
        EXPECT_EQ(static_cast<int>(gm->lifes.size()), gm->currentLife);
        EXPECT_EQ(static_cast<int>(gm->lifes.size() + gm->voidLifes.size()), gm->maxLife);
        for (Object* o : gm->lifes) EXPECT_TRUE(o->activeInHierarchy());
        for (Object* o : gm->voidLifes) EXPECT_TRUE(o->activeInHierarchy());
        // The sizes alone would still add up if one icon sat in both lists and another in none, so
        // the lists are compared pair by pair.
        for (Object* o : gm->lifes)
            for (Object* v : gm->voidLifes) EXPECT_NE(o, v);
    }
    // The gauge slides from -100 when empty to 0 when full, that is exp / maxExp * 100 - 100.
    float GaugeX() const { return gm->hud.expGauge->anchoredPosition().x; }
};

TEST_F(GameManagerTest, StartsWithFiveLivesAndTheHudOffScreen) {
    EXPECT_TRUE(gm->onGame);
    EXPECT_EQ(gm->currentLife, 5);
    ExpectIcons();
    EXPECT_EQ(gm->realHeight, 2160);
    // The panels wait one play-area height away and come back to where they were designed.
    EXPECT_FLOAT_EQ(gm->hud.lifePanel->transform().position().y, gm->lifePanelPosition.y + 2160.f);
    EXPECT_FLOAT_EQ(gm->hud.expPanel->transform().position().y, gm->expPanelPosition.y - 2160.f);
    EXPECT_FALSE(gm->hud.pausePanel->activeSelf());
    EXPECT_FALSE(gm->hud.resultPanel->activeSelf());
    // Long enough for the countdown to end and the panels to finish sliding in; by then the ready
    // and start images are hidden again.
    Seconds(5.0);
    EXPECT_FLOAT_EQ(gm->hud.lifePanel->transform().position().y, gm->lifePanelPosition.y);
    EXPECT_FLOAT_EQ(gm->hud.skillsPanel->transform().position().y, gm->skillsPanelPosition.y);
    EXPECT_FALSE(gm->hud.readyTransform->object().activeSelf());
    EXPECT_FALSE(gm->hud.startTransform->object().activeSelf());
}

// One row: the state before the gain, the experience gained, and the state expected after it.
struct ExpCase {
    int32_t level;
    float maxExp, exp, gained;
    int32_t wantLevel;
    float wantMaxExp, wantExp;
};
// GoogleTest finds this overload by the argument's type and uses it to describe a failing row in
// words instead of raw bytes.
void PrintTo(const ExpCase& c, std::ostream* os) {
    *os << "level " << c.level << " at " << c.exp << " of " << c.maxExp << " gains " << c.gained << ": level "
        << c.wantLevel << " at " << c.wantExp << " of " << c.wantMaxExp;
}

class ExpThresholds : public GameManagerTest, public ::testing::WithParamInterface<ExpCase> {};

TEST_P(ExpThresholds, LevelsUpAndDropsTheSurplus) {
    const ExpCase c = GetParam();
    // The choice is taken at once, so the gauge shows what is left after the level-up.
    core.levelUpPanel->closeAtOnce = true;
    gm->currentLevel = c.level;
    gm->maxExp = c.maxExp;
    gm->currentExp = c.exp;
    // Lets the row's starting values settle before the level-up count and the damage are read, so
    // that the differences below come from the gain alone.
    Frames(1);
    const int before = core.levelUpPanel->levelUps;
    const float damage = Player::instance->currentDamage;
    gm->currentExp += c.gained;
    Frames(2);
    EXPECT_EQ(gm->currentLevel, c.wantLevel);
    EXPECT_FLOAT_EQ(gm->maxExp, c.wantMaxExp);
    EXPECT_FLOAT_EQ(gm->currentExp, c.wantExp);
    const bool up = c.wantLevel > c.level;
    // One gain raises the level by one step at the most in this table, and each step multiplies
    // the damage by 1.05.
    EXPECT_EQ(core.levelUpPanel->levelUps - before, up ? 1 : 0);
    EXPECT_FLOAT_EQ(Player::instance->currentDamage, up ? damage * 1.05f : damage);
    // For 49.5 of 50 the gauge stands at 99 - 100 = -1; after a level-up with nothing left over it
    // is back at -100.
    EXPECT_FLOAT_EQ(GaugeX(), c.wantExp / c.wantMaxExp * 100.f - 100.f);
}

// The rows cover a gain that overshoots, one that lands exactly on the threshold and one that
// falls half a point short. They also cross level 10, where the need stops growing by 10 a level
// and grows by 1: 120, 130, 131, 132.
INSTANTIATE_TEST_SUITE_P(Table, ExpThresholds,
                         ::testing::Values(ExpCase{1, 50, 45, 12, 2, 60, 0},    // surplus 7 dropped
                                           ExpCase{1, 50, 45, 4.5f, 1, 50, 49.5f},
                                           ExpCase{1, 50, 0, 50, 2, 60, 0},
                                           ExpCase{8, 120, 100, 20, 9, 130, 0},
                                           ExpCase{9, 130, 129, 1, 10, 131, 0},
                                           ExpCase{10, 131, 0, 131, 11, 132, 0},
                                           ExpCase{10, 131, 0, 130.5f, 10, 131, 130.5f}),
                         [](const auto& info) {
                             const ExpCase& c = info.param;
                             // "Level1At45Gains4_5"
                             auto n = [](float f) {
                                 // Test names may not contain a dot, and to_string writes six
                                 // decimals. So "4.500000" loses its zeros and becomes "4_5",
                                 // while "50.000000" is cut to "50." and then loses the dot. The
                                 // dot also stops the search, so the zero of 50 itself stays.
                                 std::string s = std::to_string(f);
                                 s.erase(s.find_last_not_of('0') + 1);
                                 if (s.back() == '.') s.pop_back();
                                 for (char& ch : s) ch = ch == '.' ? '_' : ch;
                                 return s;
                             };
                             // Names must differ within the suite. maxExp is left out, so two rows
                             // that differ in nothing else would clash.
                             return "Level" + std::to_string(c.level) + "At" + n(c.exp) + "Gains" + n(c.gained);
                         });

TEST_F(GameManagerTest, ExperienceNeededPerLevel) {
    // Level 1: 50; 2 to 9: 40 + 10 x level; from 10: 121 + level.
    for (int32_t level = 1; level <= 14; ++level) {
        // Each pass pays exactly what its level needs, so the next one starts a level higher with
        // nothing left over. A wrong level would spoil the later passes, hence the assertion that
        // stops the test.
        ASSERT_EQ(gm->currentLevel, level);
        const float need = level == 1 ? 50.f : level < 10 ? 40.f + 10.f * level : 121.f + level;
        EXPECT_FLOAT_EQ(gm->maxExp, need) << "level " << level;
        gm->currentExp += need;
        Frames(2);
    }
}

TEST_F(GameManagerTest, NoLevelUpWhileTheGameIsOverThenOnTheNextChange) {
    gm->onGame = false;
    // More than the 50 that level 1 needs, so it is onGame alone that holds the level-up back.
    gm->currentExp = 60;
    Frames(2);
    EXPECT_EQ(gm->currentLevel, 1);
    gm->onGame = true;
    Frames(2);
    EXPECT_EQ(gm->currentLevel, 1) << "nothing changed, so nothing is checked";
    gm->currentExp += 1;
    Frames(2);
    EXPECT_EQ(gm->currentLevel, 2);
}

TEST_F(GameManagerTest, GaugeStaysFullWhileTheChoiceIsOpen) {
    core.levelUpPanel->closeAtOnce = false;
    // Exactly fills level 1, which opens the choice; closeAtOnce is off so that it stays open.
    gm->currentExp = 50;
    Frames(2);
    EXPECT_TRUE(GameManager::onUpgrade);
    EXPECT_FLOAT_EQ(GaugeX(), 0.f);
    // The new amount is stored but the gauge does not follow it yet. UpgradeComplete redraws the
    // gauge itself, with no frame in between: 30 of level 2's 60 gives -50.
    gm->currentExp = 30;
    Frames(2);
    EXPECT_FLOAT_EQ(GaugeX(), 0.f);
    core.levelUpPanel->UpgradeComplete(2);
    EXPECT_FALSE(GameManager::onUpgrade);
    EXPECT_FLOAT_EQ(GaugeX(), 30.f / 60.f * 100.f - 100.f);
}

TEST_F(GameManagerTest, ScoreTextFollowsTheScore) {
    gm->currentScore = 1234567;
    Frames(1);
    EXPECT_EQ(gm->hud.scoreText->text, "1234567");
}

TEST_F(GameManagerTest, CrashLosesLivesAndSwapsIcons) {
    // The crash takes icons from the back of lifes, so the icon and its position are noted first;
    // the effect must appear where the icon stood.
    Object* last = gm->lifes.back();
    Vec3 lastAt = last->transform.position();
    gm->Crashed(1);
    EXPECT_EQ(gm->currentLife, 4);
    EXPECT_FALSE(last->activeSelf());
    ExpectIcons();
    Object* fx = Scene::Live().Find("LifeDestroyEffect");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_FLOAT_EQ(fx->transform.position().x, lastAt.x);

    gm->Crashed(3);  // 4 -> 1
    EXPECT_EQ(gm->currentLife, 1);
    EXPECT_TRUE(gm->onGame);
    ExpectIcons();
    // The icons must still match once a frame has run, not just straight after the call.
    Frames(1);
    ExpectIcons();
}

TEST_F(GameManagerTest, CrashPastTheLastLifeEndsTheGameOnce) {
    // From five lives the hits leave 4, then 3, then 0, and the last one ends the game.
    gm->Crashed(1);
    gm->Crashed(1);
    gm->Crashed(3);  // two lives left: only two are lost
    EXPECT_EQ(gm->currentLife, 0);
    EXPECT_FALSE(gm->onGame);
    EXPECT_EQ(gm->gameOverCount, 1);
    ExpectIcons();
    // A second hit in the same step finds no life and does nothing.
    gm->Crashed(1);
    EXPECT_EQ(gm->currentLife, 0);
    EXPECT_EQ(gm->gameOverCount, 1);
    EXPECT_EQ(gm->voidLifes.size(), 5u);
}

TEST_F(GameManagerTest, RecoveryAndUnlimitRecovery) {
    gm->Recovery();
    EXPECT_EQ(gm->currentLife, 5) << "at full life nothing happens";
    ExpectIcons();

    // Leaves three lives and two empty icons. Recovery takes the empty icon at the front of
    // voidLifes, whereas a crash takes the life icon at the back of lifes.
    gm->Crashed(2);
    Object* firstEmpty = gm->voidLifes.front();
    gm->Recovery();
    EXPECT_EQ(gm->currentLife, 4);
    EXPECT_FALSE(firstEmpty->activeSelf()) << "the oldest empty icon goes";
    ExpectIcons();

    gm->Recovery();
    // The Recovery before this line has filled all five lives, so the sixth can come only from a
    // higher maxLife.
    gm->UnlimitRecovery();
    EXPECT_EQ(gm->maxLife, 6);
    EXPECT_EQ(gm->currentLife, 6);
    ExpectIcons();
}

TEST_F(GameManagerTest, GameOverParksTheWeaponAndShowsTheResults) {
    Seconds(5.0);  // the HUD is in
    gm->currentScore = 4321;
    gm->Crashed(5);
    EXPECT_EQ(TouchControl::tc, -1);
    EXPECT_FALSE(gm->planetCollider->enabled());
    for (Object* w : gm->weapons) EXPECT_EQ(w->transform.position(), Vec3(0, 0, -20));
    EXPECT_FALSE(gm->planet->activeSelf());
    // The result panel must open between 0.7 and 0.9 seconds after the last life is lost.
    Seconds(0.7);
    EXPECT_FALSE(gm->hud.resultPanel->activeSelf());
    Seconds(0.2);
    ASSERT_TRUE(gm->hud.resultPanel->activeSelf());
    EXPECT_TRUE(core.resultPanel->mainPanel->activeSelf());
    EXPECT_EQ(core.resultPanel->resultScore, 4321);
    EXPECT_TRUE(gm->hud.touchGuard->activeSelf());
    // The HUD slides out again.
    Seconds(2.5);
    EXPECT_FLOAT_EQ(gm->hud.lifePanel->transform().position().y, gm->lifePanelPosition.y + 2160.f);
}

TEST_F(GameManagerTest, ReviveRestoresPlayWithThreeSecondsOfProtection) {
    gm->Crashed(5);
    Seconds(1.0);
    gm->SendRevive();
    EXPECT_TRUE(gm->onGame);
    EXPECT_EQ(gm->currentLife, 5);
    ExpectIcons();
    EXPECT_EQ(gm->voidLifes.size(), 0u);
    EXPECT_EQ(TouchControl::tc, 0);
    EXPECT_TRUE(gm->planet->activeSelf());
    EXPECT_EQ(gm->weapons[0]->transform.position(), Vec3(-48, 0, 0));
    EXPECT_EQ(gm->weapons[1]->transform.position(), Vec3(48, 0, 0));
    // The planet is back on screen but cannot be hit yet: its collider stays off while the sprite
    // blinks between half and full opacity.
    EXPECT_FALSE(gm->planetCollider->enabled());
    auto* planetSprite = gm->planet->Get<SpriteRenderer>();
    EXPECT_FLOAT_EQ(planetSprite->color.a, 0.5f);
    Seconds(0.15);
    EXPECT_FLOAT_EQ(planetSprite->color.a, 1.f) << "it blinks";
    Seconds(3.0);
    EXPECT_FALSE(gm->planetCollider->enabled()) << "still protected just before 3.2 s";
    // Brings the time since the revive to about 3.25 seconds; the check before it was made at
    // about 3.15.
    Seconds(0.1);
    EXPECT_TRUE(gm->planetCollider->enabled());
}

TEST_F(GameManagerTest, PauseFreezesTheCountdownAndResumeGoesOn) {
    Seconds(0.5);
    gm->PauseButton();
    EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(gm->hud.pausePanel->activeSelf());
    EXPECT_TRUE(gm->hud.touchGuard->activeSelf());
    // The time scale is 0, so these frames must not use up any of the countdown.
    Frames(600);  // ten seconds of real time
    EXPECT_TRUE(gm->hud.readyTransform->object().activeSelf()) << "the countdown stands still";
    EXPECT_FALSE(gm->hud.startTransform->object().activeSelf());
    gm->currentScore = 77;
    Frames(1);
    EXPECT_EQ(gm->hud.scoreText->text, "77") << "subscriptions keep running";

    gm->ResumeButton();
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(gm->hud.pausePanel->activeSelf());
    EXPECT_FALSE(gm->hud.touchGuard->activeSelf());
    // The ready image had about 1.3 s to go (each wait ends on a frame), then the start image.
    Seconds(0.5);
    EXPECT_FALSE(gm->hud.startTransform->object().activeSelf());
    Seconds(0.5);
    EXPECT_TRUE(gm->hud.startTransform->object().activeSelf());
}

TEST_F(GameManagerTest, TappingThePauseAndResumeButtons) {
    Seconds(5.0);
    // The press and the release get frames of their own so that the UI sees both. The centre is
    // read at the moment of the tap, since buttons may have moved.
    auto tap = [this](RectTransform& r) {
        Vec2 c = r.worldRect().center();
        backend.Down(3, c.x, c.y);
        Frames(1);
        backend.Up(3, c.x, c.y);
        Frames(2);
    };
    tap(*gm->hud.pauseButton);
    ASSERT_TRUE(gm->hud.pausePanel->activeSelf());
    EXPECT_EQ(TouchControl::tc, 0);
    Object* resume = Scene::Live().Find("ResumeButton");
    ASSERT_NE(resume, nullptr);
    tap(*resume->Get<RectTransform>());
    EXPECT_FALSE(gm->hud.pausePanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST_F(GameManagerTest, PauseTakesATapWhileSlidingInAndTheBackKeyTogglesIt) {
    CreateObject("BackKey").Add<BackKey>();
    Input::PressBack();  // during the countdown, before the pause button shows: nothing
    Frames(1);
    EXPECT_FALSE(gm->hud.pausePanel->activeSelf());
    // The HUD starts sliding in when the countdown ends (about 2.6 s); a tap a moment later, while
    // the pause button still moves, must take.
    Seconds(3.0);
    // Read once and used for both press and release, so the button slides on under a finger that
    // stays still.
    const Vec2 c = gm->hud.pauseButton->worldRect().center();
    backend.Down(3, c.x, c.y);
    Frames(1);
    backend.Up(3, c.x, c.y);
    Frames(2);
    ASSERT_TRUE(gm->hud.pausePanel->activeSelf()) << "a tap on the moving button counts";
    // The tap has left the panel open, so the first press closes it, the second opens it and the
    // third closes it again.
    for (bool paused : {false, true, false}) {
        Input::PressBack();
        Frames(1);
        EXPECT_EQ(gm->hud.pausePanel->activeSelf(), paused);
        EXPECT_FLOAT_EQ(Time::timeScale, paused ? 0.f : 1.f);
    }
    EXPECT_FALSE(Runtime::quitRequested()) << "the back key never quits a game";
}

TEST_F(GameManagerTest, AppPauseOpensThePausePanel) {
    // Must exist before the pause request, or the log line would be missed.
    LogCapture log;
    backend.RequestPause(true);
    Frames(1);
    EXPECT_TRUE(log.Contains("Application Pause"));
    EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(gm->hud.pausePanel->activeSelf());
    EXPECT_TRUE(gm->hud.touchGuard->activeSelf());
}

TEST_F(GameManagerTest, LoadProgressText) {
    gm->ShowLoadProgress(0.45f);
    // The figure shown runs ahead of the progress passed in: 0.45 reads 50% and 0.95 already reads
    // 100%. The gauge follows the shown figure, at 50 - 100 = -50 and 100 - 100 = 0.
    EXPECT_EQ(gm->hud.loadingText->text, "50%");
    EXPECT_FLOAT_EQ(gm->hud.loadingGauge->anchoredPosition().x, -50.f);
    gm->ShowLoadProgress(0.95f);
    EXPECT_EQ(gm->hud.loadingText->text, "100%");
    EXPECT_FLOAT_EQ(gm->hud.loadingGauge->anchoredPosition().x, 0.f);
}

TEST_F(GameManagerTest, RetryLoadsANewGameBehindTheLoadingPanel) {
    // Gives the retry a scene to load at index 1, built the same way as the fixture's own.
    SceneManager::Register(1, "GameScene", [] { test::BuildCoreScene(); });
    gm->currentScore = 99;
    gm->PauseButton();
    gm->RetryButton();
    // The pause had set the time scale to 0, and the retry must undo that before the new game
    // starts.
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(gm->hud.loadingPanel->activeSelf());
    EXPECT_TRUE(gm->loadingTipKey == "loading_tip_1" || gm->loadingTipKey == "loading_tip_2");
    EXPECT_FALSE(gm->hud.loadingTip->text.empty());
    EXPECT_NE(SceneManager::activeIndex(), 1);
    // The load takes effect on a later frame, so the wait is bounded to ten frames instead of
    // hanging if it never comes.
    for (int i = 0; i < 10 && SceneManager::activeIndex() != 1; ++i) Frames(1);
    EXPECT_EQ(SceneManager::activeIndex(), 1);
    // Read through the static instance, because gm belongs to the scene that was replaced.
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->currentScore, 0);
    EXPECT_FALSE(GameManager::instance->hud.loadingPanel->activeSelf());
}

// A HUD reference added without adding it to the check would be skipped in silence: with any one
// of them gone, the check names the manager and fails.
TEST_F(GameManagerTest, EveryHudReferenceIsCheckedWhenTheSceneIsBuilt) {
    // The test treats the HUD as a plain array of pointers. Trivial copying makes the memcpy calls
    // valid, and a reference added to GameHud raises kSlots and is tested without a change here.
    static_assert(std::is_trivially_copyable_v<GameHud> && sizeof(GameHud) % sizeof(void*) == 0,
                  "the HUD holds references only");
    constexpr size_t kSlots = sizeof(GameHud) / sizeof(void*);
    const GameHud built = gm->hud;
    for (size_t i = 0; i < kSlots; ++i) {
        std::array<void*, kSlots> slots;
        // Each pass starts again from the intact copy, so exactly one reference is missing at a
        // time.
        std::memcpy(slots.data(), &built, sizeof built);
        ASSERT_NE(slots[i], nullptr) << "slot " << i << " was built";
        slots[i] = nullptr;
        std::memcpy(static_cast<void*>(&gm->hud), slots.data(), sizeof built);
        try {
            gm->CheckSceneReferences();
            // Reached only if the check did not throw. It does not stop the test, so one run lists
            // every unchecked slot.
            ADD_FAILURE() << "HUD slot " << i << " is not checked";
        } catch (const WiringError& e) {
            EXPECT_NE(std::string(e.what()).find("GameManager: the scene is missing "), std::string::npos);
        }
    }
    // Puts the whole HUD back, so the scene is not torn down with a missing reference.
    gm->hud = built;
}

}  // namespace
}  // namespace mw
