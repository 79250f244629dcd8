// The level-up choice: what is offered, what each skill does, the slide of the two blocks in both
// layouts, a tap on a button, the description banner and the pause panel's learnt skills.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/pools/O_Blackhole.h"
#include "game/enemies/spawn/MapManager.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/MainMenu.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/SkillIcon.h"
#include "game/skills/Subweapon.h"
#include "game/skills/SkillScene.h"

namespace mw {
namespace {

using test::SkillScene;

// ---- the offer ----

class OfferTest : public SkillScene {
protected:
    std::vector<int32_t> Offer() {
        Panel().LevelUp();
        return Panel().offeredSkills;
    }
};

TEST_F(OfferTest, NoSkillTwiceInOneOfferAndEverySkillComesUp) {
    Panel().maxSkillLevels.fill(-1);
    std::set<int32_t> seen;
    for (int i = 0; i < 300; ++i) {
        std::vector<int32_t> offer = Offer();
        ASSERT_EQ(offer.size(), 3u);
        std::set<int32_t> distinct(offer.begin(), offer.end());
        ASSERT_EQ(distinct.size(), 3u) << "offer " << i;
        seen.insert(offer.begin(), offer.end());
    }
    EXPECT_EQ(seen.size(), 17u);
}

struct CapCase {
    const char* name;
    std::vector<int32_t> open;  // skills below their limit; every other one is at (or past) its limit
};

class CappedSkills : public OfferTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(CappedSkills, AreOfferedOnlyWhenTooFewOthersRemain) {
    const CapCase c = GetParam();
    for (int32_t s = 0; s < 17; ++s) {
        const bool open = std::find(c.open.begin(), c.open.end(), s) != c.open.end();
        // Open: no limit at a high level, or one below the limit; capped: at the limit or past it.
        Panel().maxSkillLevels[s] = open ? (s % 2 ? -1 : 5) : 3;
        Panel().currentSkillLevels[s] = open ? (s % 2 ? 40 : 4) : 3 + s % 2;
    }
    int32_t available = -1;
    std::array<int32_t, 17> list = Panel().DrawCandidates(available);
    EXPECT_EQ(available, static_cast<int32_t>(c.open.size()));
    std::vector<int32_t> sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    for (int32_t s = 0; s < 17; ++s) EXPECT_EQ(sorted[s], s) << "the list keeps every skill once";
    std::set<int32_t> front(list.begin(), list.begin() + available);
    EXPECT_EQ(front, std::set<int32_t>(c.open.begin(), c.open.end()));

    for (int i = 0; i < 100; ++i) {
        std::vector<int32_t> offer = Offer();
        std::set<int32_t> distinct(offer.begin(), offer.end());
        ASSERT_EQ(distinct.size(), 3u);
        int openOffered = 0;
        for (int32_t s : offer) openOffered += std::count(c.open.begin(), c.open.end(), s) ? 1 : 0;
        EXPECT_EQ(openOffered, std::min<int>(3, static_cast<int>(c.open.size())));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CappedSkills,
                         ::testing::Values(CapCase{"ManyOpen", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                                           CapCase{"FourOpen", {0, 5, 9, 16}},
                                           CapCase{"ExactlyThree", {14, 15, 16}},
                                           CapCase{"TwoOpen", {3, 8}},
                                           CapCase{"AllCapped", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfferTest, ATapOnAButtonWithNoChoiceOpenDoesNothing) {
    Panel().SkillHandler(2);
    Panel().Skill07();
    EXPECT_EQ(Panel().currentSkillLevels[2], 0);
    EXPECT_EQ(Panel().currentSkillLevels[7], 0);
    EXPECT_FLOAT_EQ(Player::instance->currentDamage, 1.f);
}

// ---- what each skill does ----

struct EffectCase {
    const char* name;
    int skill;
    int times;
    std::function<double()> read;
    double want;
};

class SkillEffects : public SkillScene, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SkillEffects, ChangeTheirTargets) {
    const EffectCase c = GetParam();
    Choose(c.skill, c.times);
    EXPECT_NEAR(c.read(), c.want, 1e-5);
    EXPECT_EQ(Panel().currentSkillLevels[c.skill], c.times);
}

Player& P() { return *Player::instance; }
WeaponEffect& W() { return *WeaponEffect::instance; }
Planet& Pl() { return *Planet::instance; }
GameManager& G() { return *GameManager::instance; }

INSTANTIATE_TEST_SUITE_P(
    Table, SkillEffects,
    ::testing::Values(
        EffectCase{"LifeUpMax", 0, 1, [] { return G().maxLife; }, 6},
        EffectCase{"LifeUpCurrent", 0, 2, [] { return G().currentLife; }, 7},
        EffectCase{"DamageUp", 2, 2, [] { return P().currentDamage; }, 1.21},
        EffectCase{"SubweaponMagnification", 3, 2, [] { return Subweapon::instance->currentMagnification; }, 0.5},
        EffectCase{"SubweaponLevel", 3, 2, [] { return Subweapon::instance->currentSubweaponLevel; }, 2},
        EffectCase{"ConcentrationOn", 5, 1, [] { return W().activeLengthDamage ? 1 : 0; }, 1},
        EffectCase{"ConcentrationFactor", 5, 2, [] { return W().currentLengthMagnification; }, 1.4},
        EffectCase{"ConcentrationConst", 5, 2, [] { return W().lengthConst; }, 0.4},
        EffectCase{"OverheatOn", 6, 1, [] { return W().activeOverheat ? 1 : 0; }, 1},
        EffectCase{"OverheatFactor", 6, 2, [] { return W().currentOverheatMagnification; }, 1.6},
        EffectCase{"CriticalChance", 7, 2, [] { return P().currentCriticalChance; }, 0.3},
        EffectCase{"CriticalDamage", 7, 2, [] { return P().currentCriticalDamage; }, 1.6},
        EffectCase{"BigBangLevelOnly", 8, 1, [] { return P().currentDamage; }, 1},
        EffectCase{"SupportAttackDelay", 10, 2, [] { return Pl().planetLaserDelay; }, 1.4},
        EffectCase{"CoreBreaker", 11, 3, [] { return P().currentCoreBreakChance; }, 0.03},
        EffectCase{"ShockWave", 12, 1, [] { return P().currentShockwaveChance; }, 0.1},
        EffectCase{"BlackholeDelay", 13, 2, [] { return P().blackholeDelay; }, 7},
        EffectCase{"BlackholeCountAt2", 13, 2, [] { return P().blackholeCount; }, 1},
        EffectCase{"BlackholeCountAt3", 13, 3, [] { return P().blackholeCount; }, 2},
        EffectCase{"BlackholeCountAt5", 13, 5, [] { return P().blackholeCount; }, 2},
        EffectCase{"ThreeCushion", 14, 2, [] { return P().currentThreeCushionChance; }, 0.1},
        EffectCase{"ThirdPartyLevel", 15, 1, [] { return G().currentThirdPartyLevel; }, 1},
        EffectCase{"ThirdPartyShown", 15, 1, [] { return G().thirdParty->activeSelf() ? 1 : 0; }, 1},
        EffectCase{"FreezeCountAt1", 16, 1, [] { return Pl().freezeCount; }, 2},
        EffectCase{"FreezeCountAt2", 16, 2, [] { return Pl().freezeCount; }, 3},
        EffectCase{"FreezeCountAt3", 16, 3, [] { return Pl().freezeCount; }, 3},
        EffectCase{"FreezeCountAt4", 16, 4, [] { return Pl().freezeCount; }, 4},
        EffectCase{"FreezeDelay", 16, 3, [] { return Pl().freezeDelay; }, 6.5}),
    [](const auto& info) { return std::string(info.param.name); });

class SkillTest : public SkillScene {};

TEST_F(SkillTest, LifeRecoveryStopsAtTheMaximum) {
    gm->Crashed(2);
    ASSERT_EQ(gm->currentLife, 3);
    Choose(1);
    EXPECT_EQ(gm->currentLife, 5) << "3 of 5: the third recovery does nothing";
    Choose(0);
    gm->Crashed(5);
    ASSERT_EQ(gm->currentLife, 1);
    ASSERT_EQ(gm->maxLife, 6);
    Choose(1);
    EXPECT_EQ(gm->currentLife, 4);
}

TEST_F(SkillTest, ExpansionWidensTheRingAfterItsFade) {
    Choose(4);
    EXPECT_FLOAT_EQ(TouchControl::maxDistance, 96.f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(TouchControl::maxDistance, 112.f);
}

TEST_F(SkillTest, FastSupplyShortensTheBonusPeriod) {
    MapManager* map = nullptr;
    {
        Scene::BuildScope scope;
        map = &CreateObject("MapManager").Add<MapManager>();
    }
    Frames(1);
    Choose(9, 2);
    EXPECT_FLOAT_EQ(map->bonusItemDelay, 8.f);
}

TEST_F(SkillTest, SubweaponStagesComeAtLevelsOneThreeAndFive) {
    Subweapon& sub = *Subweapon::instance;
    struct Stage {
        int level;
        bool second;
        float firstY, firstGlow;
    };
    const Stage stages[] = {{1, false, 48, 1.5f}, {2, false, 48, 1.5f}, {3, true, 48, 1.5f},
                            {4, true, 48, 1.5f}, {5, true, 97, 3.f}};
    for (const Stage& s : stages) {
        Choose(3);
        Frames(2);
        SCOPED_TRACE(s.level);
        EXPECT_TRUE(sub.level1->activeSelf());
        EXPECT_EQ(sub.level2->activeSelf(), s.second);
        EXPECT_FLOAT_EQ(sub.level1tr[0]->transform().localPosition.y, s.firstY);
        EXPECT_FLOAT_EQ(sub.level1tr[1]->transform().localPosition.y, -s.firstY);
        EXPECT_FLOAT_EQ(sub.level1Effect->transform.localScale.x, s.firstGlow);
        EXPECT_EQ(sub.level1tr[0]->color, Color::White());
        if (s.second) {
            EXPECT_FLOAT_EQ(sub.level2tr[0]->transform().localPosition.x, 96.f);
            EXPECT_FLOAT_EQ(sub.level2tr[1]->transform().localPosition.x, -96.f);
            EXPECT_FLOAT_EQ(sub.level2Effect->transform.localScale.x, 3.f);
        }
    }
    Seconds(0.5);
    EXPECT_FLOAT_EQ(sub.level1Effect->transform.localScale.x, 3.f) << "the narrow glow has stopped";
}

// The timers of skills 10, 13 and 16 start before their delay is lowered: the first period is the
// one from before the choice.
TEST_F(SkillTest, SupportLaserFirstShotAfterTwoSecondsThenEvery1_7) {
    StillMeteorite({60, 0, 0});
    Choose(10);
    Seconds(1.95);
    EXPECT_EQ(core.planet->laserShots, 0);
    Seconds(0.1);
    EXPECT_EQ(core.planet->laserShots, 1);
    Seconds(1.6);
    EXPECT_EQ(core.planet->laserShots, 1);
    Seconds(0.1);
    EXPECT_EQ(core.planet->laserShots, 2);
}

TEST_F(SkillTest, BlackHolesComeEightSecondsAfterTheChoice) {
    Choose(13);
    EXPECT_FLOAT_EQ(Player::instance->blackholeDelay, 7.5f);
    Seconds(7.95);
    EXPECT_EQ(ActiveCount<O_Blackhole>(), 0);
    Seconds(0.1);
    EXPECT_EQ(ActiveCount<O_Blackhole>(), 2);
}

TEST_F(SkillTest, ExperienceThatArrivesWithTheTapLevelsUpAtOnce) {
    Seconds(5.0);  // the HUD has slid in after the countdown
    gm->currentExp = gm->maxExp;
    Frames(2);
    ASSERT_EQ(gm->currentLevel, 2);
    ASSERT_TRUE(Panel().onSkillSelect);
    Seconds(1.4);  // slid in (each 0.02 s step takes two frames at 60 per second)
    ASSERT_FALSE(GameManager::onUpgrade);
    const int32_t skill = Panel().offeredSkills[0];
    const Vec3 gaugeHome{Panel().originalExpPosition, 0};
    // The finger goes down, then a kill fills the gauge in the frame the finger comes up.
    Vec2 at = Panel().skillButtons[0]->transform().position().xy();
    backend.Down(77, at.x, at.y);
    Frames(1);
    gm->currentExp = gm->maxExp;
    backend.Up(77, at.x, at.y);
    Frames(1);
    EXPECT_EQ(Panel().currentSkillLevels[skill], 1);
    EXPECT_EQ(gm->currentLevel, 3);
    EXPECT_EQ(Panel().levelUps, 2);
    EXPECT_TRUE(Panel().onSkillSelect) << "the next choice is open";
    EXPECT_TRUE(GameManager::onUpgrade);
    // The new choice slides in from the homes; nothing pulls the blocks past them meanwhile.
    Seconds(0.3);
    EXPECT_NEAR(Panel().expGauge->transform().position().y, gaugeHome.y, 1e-3);
    EXPECT_NEAR(Panel().skillButtonPanel->transform().position().y, Panel().originalSkillPosition.y, 1e-3);
}

TEST_F(SkillTest, PausePanelListsLearntSkillsInTheOrderFirstLearnt) {
    Choose(5);
    Choose(2);
    Choose(5);
    ASSERT_EQ(Panel().pausePanelSkillIcons.size(), 2u);
    EXPECT_EQ(Panel().containerSkillIcons.size(), 15u);
    SkillIcon* first = Panel().pausePanelSkillIcons[0];
    SkillIcon* second = Panel().pausePanelSkillIcons[1];
    EXPECT_EQ(first->icon->sprite, "skill_5");
    EXPECT_EQ(first->level->text, "2");
    EXPECT_EQ(second->icon->sprite, "skill_2");
    EXPECT_EQ(second->level->text, "1");
    EXPECT_EQ(Panel().pausePanelSkillIconsIndex[0], 5);
    EXPECT_EQ(Panel().pausePanelSkillIconsIndex[1], 2);
    EXPECT_EQ(Panel().pausePanelSkillIconsIndex[2], -1);
    for (SkillIcon* i : {first, second}) {
        EXPECT_EQ(i->object().transform.parent(), &Panel().skillIconContent->transform());
        EXPECT_TRUE(i->object().activeSelf());
    }
    EXPECT_LT(first->object().transform.position().x, second->object().transform.position().x);
    // The pause panel shows them.
    gm->PauseButton();
    Frames(1);
    EXPECT_TRUE(first->object().activeInHierarchy());
    gm->ResumeButton();
}

// ---- the slide, the tap and the banner, in both layouts ----

class ChoiceOnScreen : public test::EngineFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ChoiceOnScreen, SlidesInTakesATapAndSlidesBack) {
    const bool inverted = GetParam();
    {
        Scene::BuildScope scope;
        CreateObject("Menu").Add<MainMenu>().settings.uiNegative = inverted;
    }
    test::BuildCoreScene();
    Frames(1);
    Seconds(5.0);  // the HUD has slid in after the countdown
    GameManager& gm = *GameManager::instance;
    LevelUpPanel& panel = *LevelUpPanel::instance;
    const float m = inverted ? -1.f : 1.f;
    RectTransform* skills = gm.hud.skillsPanel;

    gm.currentExp = gm.maxExp;
    Frames(1);
    ASSERT_TRUE(panel.onSkillSelect);
    EXPECT_EQ(backend.recorder.Count("level_up"), 1);
    const float g = panel.expGauge->transform().localPosition.y;
    const float b = panel.skillButtonPanel->transform().localPosition.y;
    EXPECT_NEAR(panel.skillButtonPanel->transform().position().y, panel.originalSkillPosition.y, 1e-3);
    const Vec2 hidden = panel.skillButtons[1]->transform().position().xy();
    EXPECT_FALSE(skills->worldRect().Contains(hidden)) << "the buttons wait outside their panel, clipped";
    for (Image* icon : panel.skillButtonsImage)
        EXPECT_EQ(icon->sprite.rfind("skill_", 0), 0u);
    EXPECT_EQ(panel.skillButtonsImage[1]->sprite, "skill_" + std::to_string(panel.offeredSkills[1]));

    Seconds(1.4);  // 0.611 s, then 18 steps of 0.02 s (two frames each at 60 per second)
    EXPECT_FALSE(GameManager::onUpgrade);
    EXPECT_NEAR(panel.expGauge->transform().localPosition.y, g - 17.f * m, 1e-3);
    EXPECT_NEAR(panel.skillButtonPanel->transform().localPosition.y, b + 51.f * m, 1e-3);
    EXPECT_TRUE(skills->worldRect().Contains(panel.skillButtons[1]->transform().position().xy()));

    const int32_t skill = panel.offeredSkills[1];
    Vec2 at = panel.skillButtons[1]->transform().position().xy();
    backend.Down(5, at.x, at.y);
    Frames(1);
    backend.Up(5, at.x, at.y);
    Frames(1);
    EXPECT_EQ(panel.currentSkillLevels[skill], 1);
    EXPECT_FALSE(panel.onSkillSelect);
    EXPECT_EQ(backend.recorder.Count("skill_select"), 1);
    EXPECT_TRUE(panel.skillInfoImage->object().activeSelf());
    const std::string localised = LocalizationSystem::GetLocalizedValue("skill_" + std::to_string(skill)).text;
    EXPECT_FALSE(localised.empty());
    EXPECT_EQ(panel.skillInfoText->text, localised);

    Seconds(0.8);
    EXPECT_NEAR(panel.expGauge->transform().localPosition.y, g, 1e-3);
    EXPECT_NEAR(panel.skillButtonPanel->transform().localPosition.y, b, 1e-3);
    Seconds(4.0);
    EXPECT_FALSE(panel.skillInfoImage->object().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChoiceOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Inverted" : "Normal"; });

TEST_F(OfferTest, ASecondLevelUpBeforeTheTapRedrawsTheChoice) {
    std::vector<int32_t> first = Offer();
    bool changed = false;
    for (int i = 0; i < 20 && !changed; ++i) changed = Offer() != first;
    EXPECT_TRUE(changed);
    // The buttons call what they now show.
    const int32_t shown = Panel().offeredSkills[2];
    Panel().skillButtons[2]->onClick.Invoke();
    EXPECT_EQ(Panel().currentSkillLevels[shown], 1);
}

}  // namespace
}  // namespace mw
