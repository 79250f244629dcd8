// The combo window, the combo bonuses and the widening of the ring.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Player.h"
#include "game/core/TouchControl.h"
#include "game/core/CoreSceneFixture.h"

namespace mw {
namespace {

// Feeds kills straight into the player and watches the combo count, its panel, the two bonuses and
// the ring's outer limit over simulated time. A kill raises the count and refills a window of
// three seconds; when the window runs out, the count and the score bonus fall back while the
// damage gained is kept. Ring expansions are sequences that a test starts by hand, one after the
// other.
class PlayerTest : public test::CoreSceneFixture {
protected:
    Player& P() { return *core.player; }
    // No frame passes between these kills, so the window cannot run out halfway through a long
    // combo.
    void Kills(int n) {
        for (int i = 0; i < n; ++i) P().AddCombo();
    }
};

TEST_F(PlayerTest, OneKillOpensTheWindowForThreeSeconds) {
    Kills(1);
    Frames(1);
    EXPECT_TRUE(P().comboPanel->activeSelf());
    EXPECT_EQ(P().comboText->text, "1");
    // The full bar is 32 wide and drains in 3 s, about 10.7 a second; the tolerance covers what
    // the first frame takes off.
    EXPECT_NEAR(P().comboBox->sizeDelta().x, 32.f, 0.6f);
    Seconds(2.9);
    EXPECT_TRUE(P().comboPanel->activeSelf());
    EXPECT_EQ(P().currentCombo, 1);
    Seconds(0.2);
    EXPECT_FALSE(P().comboPanel->activeSelf());
    EXPECT_EQ(P().currentCombo, 0);
    // The count is reset when the window closes, but the text is checked one frame later, to give
    // it time to follow.
    Frames(1);
    EXPECT_EQ(P().comboText->text, "0");
}

TEST_F(PlayerTest, EachKillRefillsTheWindow) {
    Kills(1);
    Seconds(2.0);
    Kills(1);
    Seconds(2.0);
    // Four seconds after the first kill the combo would be over, but only two have passed since
    // the second.
    EXPECT_EQ(P().currentCombo, 2);
    EXPECT_TRUE(P().comboPanel->activeSelf());
}

struct BonusCase {
    int kills;
    float score, damage;
};
void PrintTo(const BonusCase& c, std::ostream* os) {
    *os << c.kills << " kills: score x" << c.score << ", damage x" << c.damage;
}

// PlayerTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ComboBonus : public PlayerTest, public ::testing::WithParamInterface<BonusCase> {};

// Each full fifty kills adds 0.2 to the score factor, while the damage is multiplied. At 200 kills
// the score factor is 1 + 4 * 0.2 = 1.8 and the damage is 1.05 * 1.1 * 1.1 * 1.15 = 1.461075.
TEST_P(ComboBonus, MultiplesOfFiftyRaiseScoreAndDamage) {
    const BonusCase c = GetParam();
    Kills(c.kills);
    EXPECT_NEAR(P().comboBonusScore, c.score, 1e-4f);
    EXPECT_NEAR(P().currentDamage, c.damage, 1e-4f);
    Seconds(3.2);
    EXPECT_FLOAT_EQ(P().comboBonusScore, 1.f) << "the score bonus ends with the combo";
    EXPECT_NEAR(P().currentDamage, c.damage, 1e-4f) << "the damage stays";
}

// Factors: 1.05 at 50, 1.1 at 100 and 150, 1.15 from 200 to 350, 1.2 from 400.
INSTANTIATE_TEST_SUITE_P(Table, ComboBonus,
                         ::testing::Values(BonusCase{49, 1.f, 1.f}, BonusCase{50, 1.2f, 1.05f},
                                           BonusCase{100, 1.4f, 1.155f}, BonusCase{150, 1.6f, 1.2705f},
                                           BonusCase{200, 1.8f, 1.461075f},
                                           BonusCase{400, 2.6f, 1.05f * 1.1f * 1.1f * 1.15f * 1.15f * 1.15f * 1.15f * 1.2f}),
                         [](const auto& info) { return "Kills" + std::to_string(info.param.kills); });

TEST_F(PlayerTest, ComboBonusSlidesItsInfoTextIn) {
    // The resting place has to be read before the kills, since the text starts to move once the
    // bonus is reached.
    const float hiddenX = gm->hud.comboBonusText->transform().position().x;
    Kills(50);
    Seconds(1.0);
    EXPECT_NEAR(gm->hud.comboBonusText->transform().position().x, gm->infoTextAfter, 0.5f);
    Seconds(2.5);
    // 3.5 s after the bonus the text is back where it started.
    EXPECT_NEAR(gm->hud.comboBonusText->transform().position().x, hiddenX, 0.5f);
    for (Object* fx : P().comboBonusEffects) EXPECT_NE(fx, nullptr);
}

TEST_F(PlayerTest, TwoExpansionsWidenTheRingTo128) {
    P().StartSequence(P().MovableAreaExpansion());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(TouchControl::maxDistance, 96.f) << "the ring widens at the end of the fade";
    Seconds(0.5);
    EXPECT_FLOAT_EQ(TouchControl::maxDistance, 112.f);
    // The first expansion has ended by now, so the steps add up: 96 + 16 = 112, then 112 + 16 =
    // 128.
    P().StartSequence(P().MovableAreaExpansion());
    Seconds(1.0);
    EXPECT_FLOAT_EQ(TouchControl::maxDistance, 128.f);
    EXPECT_FLOAT_EQ(P().areas[0]->color.a, 0.56f);
}

}  // namespace
}  // namespace mw
