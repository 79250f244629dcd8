// Black holes: the 3 s that run through the opening and the body passes, the pulses and bubbles,
// and what they do to meteorites through the "Blackhole" trigger.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Player.h"
#include "game/enemies/pools/O_Blackhole.h"
#include "game/skills/Blackhole.h"
#include "game/skills/BlackholeBubble.h"
#include "game/skills/SkillScene.h"

namespace mw {
namespace {

class BlackholeTest : public test::SkillScene {
protected:
    // Position and time are set while the pooled object is still inactive, so whatever runs on
    // activation already sees them. The start time is stamped last and is the zero point for At.
    Blackhole& Open(Vec3 at, float seconds) {
        Blackhole* h = O_Blackhole::instance->GetPooledObject();
        h->object().transform.SetPosition(at);
        h->remainTime = seconds;
        h->object().SetActive(true);
        opened = Time::time;
        return *h;
    }
    // Runs on to `t` scaled seconds after the black hole opened.
    void At(double t) { Seconds(opened + t - Time::time); }

    // Scaled time of the latest Open. At runs only what is left up to its target, so successive
    // calls must name rising times: after At(opening + 0.25), At(3.0) adds just the remainder.
    double opened = 0;
    // Seconds one sprite of an animation stays up; a list's size times this gives the length of
    // the opening, of one body pass or of the closing.
    static constexpr double kFrame = 0.0832;
};

TEST_F(BlackholeTest, ItsThreeSecondsRunThroughTheOpeningAndItOutlivesThemByAtMostAPassAndTheClosing) {
    Blackhole& h = Open({0, 150, 10}, 3.f);
    const double opening = h.openingSprites.size() * kFrame;
    const double pass = h.remainingSprites.size() * kFrame;
    const double closing = h.endingSprites.size() * kFrame;
    ASSERT_GT(h.remainingSprites.size(), 0u);
    for (Object* s : h.subEffects) EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(h.thisSpriteRenderer->sprite, "blackhole_open");

    At(opening + 0.02);
    EXPECT_EQ(h.thisSpriteRenderer->sprite, "blackhole_body");
    EXPECT_NEAR(h.remainTime, 3.0 - (Time::time - opened), 1e-3) << "the opening used up its share of the time";
    EXPECT_TRUE(h.subEffects[0]->activeSelf());
    EXPECT_TRUE(h.subEffects[3]->activeSelf());
    EXPECT_FALSE(h.subEffects[4]->activeSelf());
    At(opening + 0.25);
    EXPECT_TRUE(h.subEffects[4]->activeSelf());

    At(3.0);
    EXPECT_TRUE(h.object().activeSelf()) << "the last body pass and the closing still run";
    // If the time runs out just after a body pass began, that pass is still played out and the
    // closing follows, which gives this latest end; 0.05 s is slack for whole frames.
    At(3.0 + pass + closing + 0.05);
    EXPECT_FALSE(h.object().activeSelf()) << "back in the pool";
}

TEST_F(BlackholeTest, BubblesStepInTowardsTheCentreAndComeBackWithTheirPulse) {
    Blackhole& h = Open({0, 150, 10}, 3.f);
    std::vector<BlackholeBubble*> bubbles;
    h.subEffects[0]->GetAllInChildren(bubbles, true);
    ASSERT_FALSE(bubbles.empty());
    BlackholeBubble& b = *bubbles[0];
    const double opening = h.openingSprites.size() * kFrame;
    At(opening + 0.005);
    ASSERT_TRUE(b.object().activeInHierarchy());
    EXPECT_NEAR(b.transform().localPosition.xy().Length(), 36.f, 1e-3);
    At(opening + 0.37);  // ten steps of 0.02 s, two frames each at 60 per second
    // From 36 to 18 in ten steps is 1.8 units a step. The steps take 20 frames, about 0.333 s, so
    // 0.37 s lies after the tenth step and before the bubble hides.
    EXPECT_NEAR(b.transform().localPosition.xy().Length(), 18.f, 1e-3);
    At(opening + 0.45);
    EXPECT_FALSE(b.object().activeSelf()) << "it hid itself after 0.392 s";
    At(opening + 4 * 0.2085 + 0.1);
    EXPECT_TRUE(b.object().activeInHierarchy()) << "the next pulse of its sub-effect shows it again";
}

TEST_F(BlackholeTest, SlowsAMeteoriteOnceAndHurtsItEveryPhysicsStep) {
    auto& m = StillMeteorite({0, 150, 0}, 1000.f);
    m.speed = m.originalSpeed = 10.f;
    Open({0, 150, 10}, 3.f);
    Frames(2);
    EXPECT_FLOAT_EQ(m.speed, 5.f);
    const float before = m.currentHp;
    const double start = Time::time;
    Seconds(1.0);
    const double steps = (Time::time - start) / 0.02;
    // One second holds about 50 physics steps, so at the starting damage of 1 some 50 points go.
    // The slack of 1.5 covers a step that falls just inside or outside the measured interval.
    EXPECT_NEAR(before - m.currentHp, steps * Player::instance->currentDamage, 1.5);
    EXPECT_FLOAT_EQ(m.speed, 5.f) << "the slow-down is not repeated";
}

}  // namespace
}  // namespace mw
