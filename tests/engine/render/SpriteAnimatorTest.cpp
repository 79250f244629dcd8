// Animations step through their frames on scaled time, loop or end once, and run headless.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteFolder.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

// 10 frames per second: each frame shows for 6 frames of the 60 Hz headless clock.
const char* kManifest =
    "boom 4 8 8 0.5 0.5 10 0\n"
    "spin 3 8 8 0.5 0.5 10 1\n"
    "still 1 8 8 0.5 0.5 0 0\n";

class SpriteAnimatorTest : public EngineFixture {
protected:
    SpriteAnimator& Animated(const std::string& sprite) {
        Object& o = CreateObject("fx");
        renderer = &o.Add<SpriteRenderer>();
        return o.Add<SpriteAnimator>(sprite);
    }
    SpriteFolder folder{kManifest};
    SpriteRenderer* renderer = nullptr;
};

TEST_F(SpriteAnimatorTest, OneShotShowsEachFrameForItsTimeThenEnds) {
    auto& a = Animated("boom");
    EXPECT_EQ(renderer->sprite, "boom");
    // frames of the 60 Hz clock after the animation started -> the picture shown
    const std::pair<int, int> steps[] = {{1, 0}, {5, 0}, {6, 1}, {11, 1}, {12, 2}, {18, 3}, {23, 3}};
    int done = 0;
    for (auto [frames, picture] : steps) {
        Frames(frames - done);
        done = frames;
        EXPECT_EQ(renderer->frame, picture) << "after " << frames << " frames";
        EXPECT_FALSE(a.finished());
    }
    Frames(1);  // 0.4 s: the last picture has had its full time
    EXPECT_TRUE(a.finished());
    EXPECT_FALSE(a.playing());
    EXPECT_EQ(renderer->frame, 3);
    EXPECT_TRUE(a.object().activeSelf());
}

TEST_F(SpriteAnimatorTest, LoopWrapsAndScaledTimeSetsThePace) {
    auto& a = Animated("spin");
    Frames(18);  // 0.3 s: back to the first picture
    EXPECT_EQ(renderer->frame, 0);
    Frames(6);
    EXPECT_EQ(renderer->frame, 1);
    Time::timeScale = 0.5f;
    Frames(6);  // 0.05 s of scaled time: half a picture
    EXPECT_EQ(renderer->frame, 1);
    Frames(6);
    EXPECT_EQ(renderer->frame, 2);
    Time::timeScale = 0;
    Frames(30);
    EXPECT_EQ(renderer->frame, 2);
    EXPECT_FALSE(a.finished());
}

TEST_F(SpriteAnimatorTest, ModesFpsOverrideAndStop) {
    auto& a = Animated("spin");
    a.loop = SpriteAnimator::LoopMode::Once;
    a.fps = 20;
    a.Play("spin");
    Frames(9);  // three pictures at 20 per second
    EXPECT_TRUE(a.finished());
    a.loop = SpriteAnimator::LoopMode::FromSprite;
    a.Play("spin");
    Frames(3);
    a.Stop();
    Frames(30);
    EXPECT_EQ(renderer->frame, 1);
    EXPECT_FALSE(a.playing());
}

TEST_F(SpriteAnimatorTest, DeactivatesOnEndAndRestartsWhenActivatedAgain) {
    auto& a = Animated("boom");
    a.deactivateOnEnd = true;
    Frames(24);
    EXPECT_FALSE(a.object().activeSelf());
    a.object().SetActive(true);  // taken from the pool again
    EXPECT_EQ(renderer->frame, 0);
    EXPECT_FALSE(a.finished());
    Frames(6);
    EXPECT_EQ(renderer->frame, 1);
}

TEST_F(SpriteAnimatorTest, StillAndMissingSpritesHoldTheirFrame) {
    LogCapture log;
    auto& still = Animated("still");
    auto& lost = Animated("not_drawn_yet");
    Frames(60);
    EXPECT_EQ(still.frame(), 0);
    EXPECT_EQ(lost.frame(), 0);
    EXPECT_FALSE(still.finished());
    EXPECT_EQ(log.Count("not_drawn_yet"), 1);
}

}  // namespace
}  // namespace mw::test
