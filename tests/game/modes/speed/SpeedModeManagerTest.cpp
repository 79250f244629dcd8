// The speed game manager in its scene: the score clock through countdown, pause, game over and
// revive, crashes, and the panels of both layouts.
#include "game/modes/speed/SpeedModeManager.h"

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/SpeedResultPanel.h"
#include "game/core/WeaponController.h"
#include "game/modes/speed/SpeedPlayer.h"
#include "game/modes/speed/SpeedSceneFixture.h"

namespace mw::test {
namespace {

// Plays a speed game by stepping frames and calling the manager's own entry points (Crashed,
// Recovery, PauseButton, ResumeButton, SendRevive), then reads back its score, lives and game-over
// count. The fixture supplies a fresh scene for each test, with gm pointing at its manager. Lives
// are kept twice, as currentLife and as the icons in lifes, and the tests hold the two to the same
// number.
class SpeedModeManagerTest : public SpeedSceneFixture {};

TEST_F(SpeedModeManagerTest, ScoreIsTenPointsAGameSecondWhileAlive) {
    // Countdown: the game is on but the clock has not started until the "start" image has gone.
    RectTransform* startImage = gm->hud.startTransform;
    while (!startImage->object().activeSelf()) Frames(1);
    while (startImage->object().activeSelf()) {
        EXPECT_TRUE(gm->onGame);
        EXPECT_EQ(gm->currentScore, 0);
        Frames(1);
    }
    // Taken on the first frame with the start image gone, which is the moment the score clock is
    // measured from.
    const double countdownEnd = Time::time;
    while (gm->currentScore == 0) Frames(1);
    // The tolerance is a frame and a half at 60 frames a second, since the point can only appear
    // on a frame.
    EXPECT_NEAR(Time::time - countdownEnd, 0.1, 1.5 / 60) << "the first point 0.1 s after the countdown";
    Frames(1);
    EXPECT_EQ(gm->hud.scoreText->text, "1");

    Seconds(10);
    // One point already scored plus 10 s at ten points a second gives 101. The pause adds nothing,
    // so one more second after it gives 111.
    EXPECT_EQ(gm->currentScore, 101);

    gm->PauseButton();
    Frames(120);
    EXPECT_EQ(gm->currentScore, 101) << "nothing while paused";
    gm->ResumeButton();
    Seconds(1);
    EXPECT_EQ(gm->currentScore, 111);

    gm->Crashed(5);
    ASSERT_FALSE(gm->onGame);
    const int32_t atGameOver = gm->currentScore;
    Seconds(3);
    EXPECT_EQ(gm->currentScore, atGameOver) << "frozen after the last life";

    gm->SendRevive();
    EXPECT_TRUE(gm->onGame);
    Seconds(2);
    EXPECT_EQ(gm->currentScore, atGameOver + 20) << "going on from where it stopped";
    EXPECT_EQ(gm->currentLife, gm->maxLife);
}

TEST_F(SpeedModeManagerTest, CrashesStopAtNoLifeAndEndTheGameOnce) {
    struct Case {
        const char* name;
        std::vector<int32_t> crashes;  // in one frame
        int32_t lives;
        int gameOvers;
    };
    const Case cases[] = {
        {"one", {1}, 4, 0},
        {"more than are left", {7}, 0, 1},
        {"two hits on the last life", {4, 1, 1}, 0, 1},
        {"a hit after the end", {5, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to five lives, icons and all.
        gm->currentLife = static_cast<int32_t>(gm->lifes.size());
        while (gm->currentLife < gm->maxLife) gm->Recovery();
        // A case that ended the game leaves onGame false, and a crash after the end costs nothing,
        // so both the flag and the counter are put back before the next case.
        gm->onGame = true;
        gm->gameOverCount = 0;
        // No frame runs between the hits. With {4, 1, 1} the lives go 5, 1, 0, and the third hit
        // finds the game over, so the count stays at 1.
        for (int32_t d : c.crashes) gm->Crashed(d);
        EXPECT_EQ(gm->currentLife, c.lives);
        EXPECT_EQ(gm->gameOverCount, c.gameOvers);
        EXPECT_EQ(static_cast<int32_t>(gm->lifes.size()), c.lives);
    }
}

TEST_F(SpeedModeManagerTest, RecoveryAtFullLivesChangesNothingAndTheGameOverShowsTheSpeedResults) {
    const size_t icons = gm->lifes.size();
    gm->Recovery();
    EXPECT_EQ(gm->currentLife, 5);
    EXPECT_EQ(gm->lifes.size(), icons);
    EXPECT_TRUE(gm->voidLifes.empty());

    Seconds(kCountdown + 1);
    gm->Crashed(5);
    // Just past the 0.8 s game-over effect, after which the result panel shows.
    Seconds(0.85);
    EXPECT_TRUE(gm->hud.resultPanel->activeInHierarchy());
    EXPECT_EQ(&gm->hud.resultPanel->Get<SpeedResultPanel>()->object(), gm->hud.resultPanel);
    EXPECT_TRUE(gm->hud.touchGuard->activeInHierarchy()) << "the speed panel blocks touches";
}

TEST_F(SpeedModeManagerTest, SpeedPlayerHoldsTheFixedStatistics) {
    const SpeedPlayer& p = *core.speedPlayer;
    EXPECT_EQ(p.currentDamage, 1.f);
    EXPECT_EQ(p.currentCriticalChance, 0.1f);
    EXPECT_EQ(p.currentCriticalDamage, 1.5f);
    EXPECT_EQ(p.currentCoreBreakChance, 0.f);
    EXPECT_EQ(p.currentShockwaveChance, 0.f);
    EXPECT_EQ(p.currentThreeCushionChance, 0.f);
    EXPECT_EQ(SpeedPlayer::instance, &p);
}

// A speed game after an original one whose expansion skill widened the weapon ring starts with the
// ring at its own 96 units.
TEST_F(SpeedModeManagerTest, ANewSpeedGameStartsWithItsOwnRing) {
    WeaponController::maxDistance = 140.f;  // where the last game's expansion left it
    {
        Scene::BuildScope scope;
        CreateObject("next game").Add<SpeedPlayer>();
    }
    EXPECT_EQ(WeaponController::maxDistance, 96.f);
}

}  // namespace
}  // namespace mw::test
