/*
 * Covers watches, tweens, easing curves and random draws. A watch pairs a function that reads a
 * value with a handler; it is read once in a frame, after the update and late update callbacks,
 * and calls the handler when the value has changed. Watches go on at a time scale of 0, while
 * tweens stand still. The random tests set the seed first, so their counts come out the same on
 * every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

class WatchTest : public test::EngineFixture {};

TEST_F(WatchTest, FirstFrameCountsThenOnlyChangesAndWhilePaused) {
    Object& o = CreateObject("o");
    int value = 5, calls = 0, last = -1;
    // Both functions hold references to the test's locals, so assigning to value is all it takes
    // to make a change visible at the next frame.
    o.Watch<int>([&] { return value; }, [&](const int& v) { ++calls; last = v; });
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(last, 5);
    Frames(3);
    EXPECT_EQ(calls, 1);
    Time::timeScale = 0;
    value = 7;
    Frames(1);
    EXPECT_EQ(calls, 2) << "watches run while paused";
    EXPECT_EQ(last, 7);
}

// Late per-frame callbacks see every per-frame callback of the frame (one made later included)
// and come before the watches; a component that is not live gets none.
TEST_F(WatchTest, LateCallbacksComeAfterEveryUpdateAndBeforeTheWatches) {
    // Hides the engine's own Log inside this test. The local components write to it through the
    // pointer set after they are added.
    struct Log {
        std::vector<std::string> lines;
    } log;
    struct Late : Component {
        Log* log = nullptr;
        void LateUpdate() override { log->lines.push_back("late"); }
    };
    struct Early : Component {
        Log* log = nullptr;
        void Update() override { log->lines.push_back("update"); }
    };
    // The late component is created first, so creation order alone would put "late" before
    // "update". The expected list therefore shows that the two passes are separate.
    Object& first = CreateObject("first");
    first.Add<Late>().log = &log;
    Object& second = CreateObject("second");
    second.Add<Early>().log = &log;
    second.Watch<int>([] { return 0; }, [&log](const int&) { log.lines.push_back("watch"); });
    Frames(2);  // the watch's first look counts as a change; after that it sees none
    EXPECT_EQ(log.lines, (std::vector<std::string>{"update", "late", "watch", "update", "late"}));
    log.lines.clear();
    first.SetActive(false);
    Frames(1);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"update"}));
}

TEST_F(WatchTest, DeactivationEndsWatchesUnlessTheyLiveWithTheObject) {
    Object& o = CreateObject("o");
    int value = 0, a = 0, b = 0;
    o.Watch<int>([&] { return value; }, [&](const int&) { ++a; });
    // The last argument ties the watch to the life of the object instead of its active state, so
    // it goes on after SetActive(false).
    o.Watch<int>([&] { return value; }, [&](const int&) { ++b; }, true);
    Frames(1);
    o.SetActive(false);
    value = 1;
    Frames(1);
    EXPECT_EQ(a, 1);
    // One call for the first look and one for the change from 0 to 1, which happened while the
    // object was inactive.
    EXPECT_EQ(b, 2);
    auto w = o.Watch<int>([&] { return value; }, [&](const int&) { ++a; });
    EXPECT_TRUE(w->disposed) << "a watch made on an inactive object ends at once";
}

TEST_F(WatchTest, HandlersThatEndOrMakeWatchesActFromTheNextCheck) {
    Object& o = CreateObject("o");
    Object& other = CreateObject("other");
    int value = 0;
    std::vector<std::string> seen;
    auto watch = [&](Object& on, std::string name, bool untilDestroyed = false) {
        // The name is captured by value because the parameter is gone once this lambda returns,
        // while the handler runs in later frames.
        return on.Watch<int>([&] { return value; }, [&seen, name](const int&) { seen.push_back(name); }, untilDestroyed);
    };
    // Declared ahead of the first watch because that watch's handler captures it, but filled only
    // afterwards. It has to be set before the first frame runs the handler.
    std::shared_ptr<WatchBase> ended;
    bool once = true;
    o.Watch<int>([&] { return value; }, [&](const int&) {
        seen.push_back("first");
        // Gives true the first time and false from then on, so later calls log "first" and change
        // nothing.
        if (!std::exchange(once, false)) return;
        ended->Dispose();
        watch(o, "made");
        other.SetActive(false);
    });
    ended = watch(o, "ended");
    watch(other, "other");
    watch(other, "kept", true);
    watch(o, "last");
    Frames(1);
    // The first handler acts before the others have had their turn. "ended" is disposed and
    // "other" goes with its object, so neither is called, while "kept" outlives the deactivation
    // and "made" has to wait.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "kept", "last"}));
    Frames(1);
    EXPECT_EQ(seen.back(), "made") << "a watch made by a handler is first read on the next frame";
    seen.clear();
    value = 1;
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "kept", "last", "made"})) << "creation order";
}

class TweenTest : public test::EngineFixture {};

TEST(EaseTest, EndPointsAndShapes) {
    for (Ease e : {Ease::Linear, Ease::EaseOutExpo, Ease::EaseInExpo, Ease::EaseOutElastic}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_FLOAT_EQ(Evaluate(e, 1.f), 1.f);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_GT(Evaluate(Ease::EaseOutExpo, 0.25f), 0.8f) << "fast start";
    EXPECT_LT(Evaluate(Ease::EaseInExpo, 0.5f), 0.05f) << "slow start";
    float peak = 0;
    // Samples only inside the curve, from 0.01 to 0.99, since both ends are fixed and the
    // overshoot lies between them.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, Evaluate(Ease::EaseOutElastic, i / 100.f));
    EXPECT_GT(peak, 1.1f) << "elastic overshoots";
    EXPECT_EQ(EaseFromName("easeOutElastic"), Ease::EaseOutElastic);
    // An unknown name gives an empty result, not some default curve.
    EXPECT_FALSE(EaseFromName("bounce"));
}

TEST_F(TweenTest, MoveByOffsetLandsExactlyAndFreezesWhenPaused) {
    Object& o = CreateObject("panel");
    o.transform.localPosition = {3, 100, 0};
    bool done = false;
    // The -50 is an offset: the panel starts at 100 and has to end at 50.
    auto h = Tween::MoveYBy(o, -50, 0.5f, Ease::EaseOutExpo);
    Tween::OnComplete(h, [&] { done = true; });
    // Ten frames are a third of the half second, so the panel is on its way but has not arrived.
    Frames(10);
    float mid = o.transform.position().y;
    EXPECT_LT(mid, 100);
    EXPECT_GT(mid, 50);
    Time::timeScale = 0;
    // A whole second, longer than the tween itself. If the pause did not hold it, it would have
    // ended by now.
    Frames(60);
    EXPECT_FLOAT_EQ(o.transform.position().y, mid);
    Time::timeScale = 1;
    // Together with the ten frames before the pause this makes 40, while the tween needs 30.
    Frames(30);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(o.transform.position().y, 50);
    EXPECT_FLOAT_EQ(o.transform.position().x, 3) << "only y moves";
}

TEST(RandomTest, IntegerRangeIncludesBothEnds) {
    Random::Seed(1);
    std::map<int, int> seen;
    // The upper bound is 2 in every round, so the only possible values are 1 and 2, and both must
    // turn up.
    for (int i = 0; i < 3000; ++i) ++seen[Random::Range(1, 2 + 0 * i)];
    EXPECT_EQ(seen.size(), 2u);
    for (int i = 0; i < 3000; ++i) {
        int v = Random::Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        // Shifting by 100 puts the seven values at 97 to 103, clear of the keys 1 and 2 from
        // above, so the map ends with nine entries.
        ++seen[v + 100];
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(Random::Range(4, 4), 4);
}

TEST(RandomTest, FloatsClosedAndChanceStrictlyBelow) {
    Random::Seed(2);
    for (int i = 0; i < 10000; ++i) {
        float f = Random::Range(-4.f, 4.f);
        ASSERT_GE(f, -4.f);
        ASSERT_LE(f, 4.f);
    }
    int hits = 0;
    for (int i = 0; i < 20000; ++i) hits += Random::Chance(0.25f);
    // The spread expected by chance over 20000 draws is about 0.003, so 0.02 leaves ample room and
    // still catches a wrong probability.
    EXPECT_NEAR(hits / 20000.0, 0.25, 0.02);
    // A chance of 0 must never come true, not even for a draw of exactly 0, hence a strict
    // comparison.
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(Random::Chance(0.f));
}

TEST(RandomTest, SameSeedSameDraws) {
    Random::Seed(42);
    int a = Random::Range(0, 1000000);
    float b = Random::Value();
    Random::Seed(42);
    // The draws must come in the same order as before: each takes from the same sequence, so
    // swapping the integer and the float would change both.
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Value(), b);
}

}  // namespace
}  // namespace mw
