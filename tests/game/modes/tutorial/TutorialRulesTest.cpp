// The tutorial's game rules and its twins of the original mode's classes: no game over, kills
// without coins or jewels, its spawn calls, its level-up panel, and the shared components serving
// the tutorial's manager while it is the live one, and the original mode's again afterwards.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/pools/O_BigBangEffect.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/meta/MainMenu.h"
#include "game/modes/speed/SpeedModeManager.h"
#include "game/modes/tutorial/O_TutorialDirectMeteorite.h"
#include "game/modes/tutorial/TutorialMapManager.h"
#include "game/modes/tutorial/TutorialSceneFixture.h"
#include "game/skills/LevelUpPanel.h"

namespace mw::test {
namespace {

// Sets off meteorites, lasers and level-ups by hand in the tutorial scene and reads their effect
// from its manager, its skill panel and the pools. The fixture opens scene 3 and supplies tm,
// panel and RunUntil; a RunUntil whose condition is always false just lets that much game time
// pass. Spawned finds the meteorite a Map call has put out, and OpenChoice brings the panel to the
// point where a skill can be picked. The last two tests leave for the original and the speed mode,
// after which tm and panel must not be used.
class TutorialRulesTest : public TutorialSceneFixture {
protected:
    TutorialMapManager& Map() { return *TutorialMapManager::instance; }
    TutorialDirectMeteorite* Spawned() {
        // Returns the first active one in pool order, not the newest, so a test that needs a
        // particular meteorite keeps only one in flight. Null means that none is left, which the
        // crash test takes as the sign of an impact.
        for (auto* m : O_TutorialDirectMeteorite::instance->pooledObjects)
            if (m->object().activeSelf()) return m;
        return nullptr;
    }
    int ActiveBigBangs() const {
        int n = 0;
        for (Object* o : O_BigBangEffect::instance->pooledObjects) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    // A level-up whose panel has slid in, ready for a skill.
    void OpenChoice() {
        LevelUpNow();
        // onSkillSelect is already true in the frame of the level-up, so it cannot tell when the
        // slide is over; onUpgrade turning false can.
        RunUntil([] { return !TutorialManager::onUpgrade; }, 2);
        ASSERT_TRUE(panel->onSkillSelect);
    }
};

TEST_F(TutorialRulesTest, CrashesAtNoLivesChangeNothingAndALifeBonusGivesOneBack) {
    for (int i = 0; i < 5; ++i) tm->Crashed(1);
    EXPECT_EQ(tm->currentLife, 0);
    EXPECT_TRUE(tm->onGame) << "the tutorial cannot be lost";
    EXPECT_EQ(tm->gameOverCount, 0);

    // A meteorite straight down onto the planet, with the beam parked off the field.
    Map().MakeDirectMeteorite(90, 200, 3, 5);
    ASSERT_TRUE(RunUntil([&] { return !Spawned(); }, 3)) << "it reaches the planet";
    EXPECT_EQ(tm->currentLife, 0);
    EXPECT_EQ(tm->lifes.size(), 0u);
    // Each life has its icon in one of two lists, so their sizes add up to five: 0 and 5 here, 1
    // and 4 after the bonus.
    EXPECT_EQ(tm->voidLifes.size(), 5u);

    Map().MakeLifeorite(90, 100);
    RunUntil([&] { return tm->currentLife > 0; }, 4);
    EXPECT_EQ(tm->currentLife, 1);
    EXPECT_EQ(tm->lifes.size(), 1u);
    EXPECT_EQ(tm->voidLifes.size(), 4u);
}

TEST_F(TutorialRulesTest, KillsGiveExperienceAndScoreButNeverCoinsOrJewels) {
    Map().TutorialPattern1();
    TutorialDirectMeteorite* m = Spawned();
    ASSERT_NE(m, nullptr);
    const float r = std::sqrt(m->transform().position().x * m->transform().position().x +
                              m->transform().position().y * m->transform().position().y);
    EXPECT_NEAR(r, 220.f, 1e-3);
    EXPECT_EQ(m->speed, 35.f);
    EXPECT_EQ(m->maxHp, 3.f);
    EXPECT_EQ(m->exp, 5);
    m->MeteoriteDestory();
    EXPECT_EQ(tm->currentExp, 5.f);
    EXPECT_EQ(tm->currentScore, 15);

    // Enough kills that the original mode's one-in-ten coin roll could not miss them all.
    for (int i = 0; i < 400; ++i) {
        // Each meteorite is destroyed before the next is spawned, so Spawned returns the new one.
        // At one coin in ten kills, 400 kills without any have a chance of 0.9 to the power 400,
        // below one in a billion billion. The frame after each kill lets the manager turn a full
        // gauge into a level.
        Map().TutorialPattern1();
        Spawned()->MeteoriteDestory();
        Frames(1);
    }
    EXPECT_EQ(tm->currentCoin, 0);
    EXPECT_EQ(tm->currentJewel, 0);
    EXPECT_GT(tm->currentLevel, 3) << "the experience reached the tutorial's manager";
}

TEST_F(TutorialRulesTest, StraightMeteoritesOutgrowTheirSixteenAndBigBangsFollowTheTutorialsPanel) {
    // No frame runs between the spawns, so none of the twenty can return to the pool: 16 use up
    // the starting size and 4 more are added, while pooledAmount keeps its value.
    for (int i = 0; i < 20; ++i) Map().TutorialPattern1();
    EXPECT_EQ(O_TutorialDirectMeteorite::instance->pooledAmount, 16);
    EXPECT_EQ(O_TutorialDirectMeteorite::instance->pooledObjects.size(), 20u);
    for (auto* m : O_TutorialDirectMeteorite::instance->pooledObjects) m->MeteoriteDestory();
    EXPECT_EQ(ActiveBigBangs(), 0);

    // The level is written straight into the panel, without a level-up. At one in two, twenty
    // kills give ten big bangs on average, so asking for more than two leaves wide room for
    // chance.
    panel->currentSkillLevels[Index(Skill::BigBang)] = 1;
    for (int i = 0; i < 20; ++i) Map().TutorialPattern1();
    for (auto* m : O_TutorialDirectMeteorite::instance->pooledObjects) m->MeteoriteDestory();
    EXPECT_GT(ActiveBigBangs(), 2) << "one kill in two sets off a big bang once skill 8 is learnt";
}

TEST_F(TutorialRulesTest, LifeSkillsAndFastSupplyActOnTheTutorial) {
    struct Case {
        Skill skill;
        int32_t maxLife, currentLife;
    };
    // Life recovery at full lives only raises its level; fast supply has nothing to shorten.
    for (Case c : {Case{Skill::LifeRecovery, 5, 5}, Case{Skill::FastSupply, 5, 5}, Case{Skill::LifeUp, 6, 6}}) {
        // The choices follow one another in the same scene, so their effects add up: life up comes
        // last because it raises both life counts to 6, and the other two cases expect 5.
        SCOPED_TRACE(Number(c.skill));
        OpenChoice();
        const size_t icons = panel->pausePanelSkillIcons.size();
        LogCapture log;
        panel->SkillHandler(c.skill);
        EXPECT_FALSE(log.Contains("has no")) << "nothing is looked for that the tutorial does not have";
        EXPECT_EQ(panel->Level(c.skill), 1);
        EXPECT_FALSE(panel->onSkillSelect);
        EXPECT_EQ(tm->maxLife, c.maxLife);
        EXPECT_EQ(tm->currentLife, c.currentLife);
        EXPECT_EQ(static_cast<int32_t>(tm->lifes.size()), c.currentLife);
        EXPECT_EQ(panel->pausePanelSkillIcons.size(), icons + 1) << "listed in the pause panel";
        EXPECT_TRUE(panel->skillInfoImage->object().activeSelf()) << "its description shows";
        RunUntil([] { return false; }, 0.5);
    }
}

TEST_F(TutorialRulesTest, LevelUpSlidesTheBlocksFromWhereverTheyStandAndBack) {
    Transform& gauge = panel->expGauge->transform();
    Transform& buttons = panel->skillButtonPanel->transform();
    // Uneven starting heights show that the slide is relative: the gauge goes down 17, from 7 to
    // -10, and the buttons go up 51, from -13 to 38. Blocks sent to fixed places would fail here.
    gauge.localPosition.y = 7.f;
    buttons.localPosition.y = -13.f;
    OpenChoice();
    EXPECT_FLOAT_EQ(gauge.localPosition.y, 7.f - 17.f);
    EXPECT_FLOAT_EQ(buttons.localPosition.y, -13.f + 51.f);
    panel->Skill02();
    RunUntil([] { return false; }, 1);
    EXPECT_FLOAT_EQ(gauge.localPosition.y, 7.f);
    EXPECT_FLOAT_EQ(buttons.localPosition.y, -13.f);
}

// A skill picked while the blocks still slide in (or before they start, during the level-up
// flash) sends them back to where they began, and the next choice slides in exactly as far.
class PickDuringTheSlide : public TutorialRulesTest, public ::testing::WithParamInterface<double> {};

TEST_P(PickDuringTheSlide, LeavesTheBlocksWhereTheyBegan) {
    Transform& gauge = panel->expGauge->transform();
    Transform& buttons = panel->skillButtonPanel->transform();
    const float g = gauge.localPosition.y, b = buttons.localPosition.y;
    LevelUpNow();
    // The choice counts as open from the level-up's own frame, which is why a skill can be picked
    // before the slide ends.
    ASSERT_TRUE(panel->onSkillSelect);
    RunUntil([] { return false; }, GetParam());
    panel->Skill02();
    RunUntil([] { return false; }, 1.5);
    EXPECT_FLOAT_EQ(gauge.localPosition.y, g);
    EXPECT_FLOAT_EQ(buttons.localPosition.y, b);
    OpenChoice();
    EXPECT_FLOAT_EQ(gauge.localPosition.y, g - 17.f);
    EXPECT_FLOAT_EQ(buttons.localPosition.y, b + 51.f);
}

INSTANTIATE_TEST_SUITE_P(Seconds, PickDuringTheSlide, ::testing::Values(0.3, 0.8, 1.0, 1.5),
                         [](const ::testing::TestParamInfo<double>& info) {
                             // Test names may hold only letters, digits and underscores, so 0.3
                             // becomes At300ms.
                             return "At" + std::to_string(static_cast<int>(info.param * 1000)) + "ms";
                         });

TEST_F(TutorialRulesTest, SkipButtonStaysClearOfTheSkillChoiceInBothLayouts) {
    auto overlap = [](Rect a, Rect b) {
        // The comparisons are strict, so rectangles that only touch along an edge do not overlap.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted layout" : "normal layout");
        // The setting is written before the load so that the scene is built with it, and tm is
        // taken again afterwards because the load builds the scene anew.
        MainMenu::instance->settings.uiNegative = inverted;
        SceneManager::LoadNow(3);
        Frames(1);
        tm = TutorialManager::instance;
        RunUntil([] { return false; }, 3);  // the panels have slid in
        const Rect skip = tm->skipButton->worldRect();
        // Where the skill choice shows: the skills panel at rest (its pivot is its centre).
        RectTransform& skills = *tm->hud.skillsPanel;
        // The choice is not open here, so its rectangle is worked out from the stored resting
        // position. sizeDelta is scaled to the units of worldRect, and half the size goes to each
        // side of the centre.
        const float scale = skills.transform().lossyScale().x;
        const Vec2 size = skills.sizeDelta() * scale;
        const Rect choice{tm->skillsPanelPosition.x - size.x / 2, tm->skillsPanelPosition.y - size.y / 2, size.x, size.y};
        EXPECT_FALSE(overlap(skip, choice)) << "a tap meant for a skill would leave";
        EXPECT_FALSE(overlap(skip, tm->hud.pauseButton->worldRect()));
        EXPECT_FALSE(overlap(skip, tm->hud.scorePanel->worldRect()));
        EXPECT_GE(skip.y, 0.f);
        EXPECT_LE(skip.y + skip.height, static_cast<float>(Screen::height));
    }
}

TEST_F(TutorialRulesTest, SharedComponentsServeTheTutorialsManager) {
    ASSERT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(LiveMode::Game(), tm);
    EXPECT_EQ(LiveMode::Panel(), panel);

    Map().TutorialPattern2();
    RunUntil([] { return false; }, 3.5);
    EXPECT_LT(tm->currentLife, 5) << "an unblocked enemy laser costs tutorial lives";
    // How many lives the laser takes is left open, so the count after it is the base for the bonus
    // check.
    const int32_t afterLaser = tm->currentLife;
    Map().TutorialPattern3();
    RunUntil([&] { return tm->currentLife > afterLaser; }, 4);
    EXPECT_EQ(tm->currentLife, afterLaser + 1) << "a life meteorite gives it back";

    // The beam overheats after 3 s held with the overheat skill.
    WeaponEffect& beam = *WeaponEffect::instance;
    beam.activeOverheat = true;
    // The touch is given in screen coordinates, so the weapon's world position is converted first.
    // It stays down until Up, and the 3.5 s limit leaves half a second beyond the 3 s of holding.
    const Vec2 at = Camera::WorldToScreen(beam.weaponA->transform.position());
    backend.Down(1, at.x, at.y);
    RunUntil([&] { return beam.onOverheat; }, 3.5);
    EXPECT_TRUE(beam.onOverheat);
    backend.Up(1, at.x, at.y);

    // The planet's support laser fires at a meteorite in range.
    Map().MakeDirectMeteorite(90, 0, 100, 5);
    Spawned()->transform().SetPosition({0, 60, 0});
    Frames(2);
    const int32_t shots = Planet::instance->laserShots;
    Planet::instance->PlanetLaserOn();
    EXPECT_EQ(Planet::instance->laserShots, shots + 1);

    // The fiftieth combo slides the combo bonus text in.
    RectTransform* text = tm->hud.comboBonusText;
    const float x = text->transform().position().x;
    // Starting at 49 makes the next combo the fiftieth without 49 kills.
    Player::instance->currentCombo = 49;
    Player::instance->AddCombo();
    RunUntil([] { return false; }, 0.7);
    EXPECT_LT(text->transform().position().x, x - 1.f);
}

TEST_F(TutorialRulesTest, TheOriginalModeFindsItsOwnManagerAfterATutorial) {
    // Waits for a text of the script so that the tutorial is left while it is under way.
    RunUntilKey("tutorial_2", 20);
    tm->RetryButton();
    RunUntil([] { return SceneManager::activeIndex() == 1; }, 5);
    ASSERT_EQ(SceneManager::activeIndex(), 1);
    Frames(1);
    EXPECT_EQ(TutorialManager::instance, nullptr);
    EXPECT_EQ(TutorialLevelUpPanel::instance, nullptr);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(LiveMode::Game(), GameManager::instance);
    EXPECT_EQ(LiveMode::Panel(), LevelUpPanel::instance);

    GameManager& gm = *GameManager::instance;
    O_ExoticLaser::instance->GetPooledObject()->object().SetActive(true);
    // RunUntil returns after a single frame once the active scene is not 3, so the wait here is a
    // loop of its own. It ends early at the first life lost.
    const double end = Time::time + 3;
    while (Time::time < end && gm.currentLife == 5) Frames(1);
    EXPECT_LT(gm.currentLife, 5) << "the enemy laser reports to the original mode's manager";
    gm.currentExp = gm.maxExp;
    Frames(1);
    EXPECT_EQ(gm.currentLevel, 2);
    EXPECT_EQ(LevelUpPanel::instance->levelUps, 1) << "its level-ups open its own panel";
}

TEST_F(TutorialRulesTest, TheSpeedModeFindsItsOwnManagerAfterATutorial) {
    RunUntilKey("tutorial_2", 20);
    // The speed mode is loaded directly, without a button. RunUntil can still serve for this wait
    // because it returns as soon as scene 3 is left.
    SceneManager::LoadScene(2);
    RunUntil([] { return SceneManager::activeIndex() == 2; }, 5);
    ASSERT_EQ(SceneManager::activeIndex(), 2);
    Frames(1);
    EXPECT_EQ(TutorialManager::instance, nullptr);
    EXPECT_EQ(TutorialLevelUpPanel::instance, nullptr);
    EXPECT_EQ(GameManager::instance, nullptr);
    ASSERT_NE(SpeedModeManager::instance, nullptr);
    EXPECT_EQ(LiveMode::Manager(), SpeedModeManager::instance);
    EXPECT_EQ(LiveMode::Panel(), nullptr) << "the speed mode has no level-up panel";
    SpeedModeManager& sm = *SpeedModeManager::instance;
    const int32_t lives = sm.currentLife;
    sm.Crashed(1);
    EXPECT_EQ(sm.currentLife, lives - 1) << "a crash reaches the speed mode's own manager";
}

}  // namespace
}  // namespace mw::test
