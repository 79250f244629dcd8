/*
 * Drives coroutine sequences through simulated frames and checks when they resume and what ends
 * them. StartSequence runs a body at once up to its first suspension; later frames resume it when
 * its wait, frame or condition is met. The coroutines report through pointers to variables of the
 * tests, so those have to live as long as the coroutine can still run. Deactivating the owner,
 * clearing the scene or loading another one ends a sequence for good.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

class SequenceTest : public test::EngineFixture {};

Sequence WaitThenMark(float seconds, int64_t* frameDone) {
    co_await Wait(seconds);
    *frameDone = Time::frameCount;
}

TEST_F(SequenceTest, WaitEndsOnFirstFrameAtLeastThatLong) {
    struct Case {
        float wait;
        int64_t frames;  // frames after the start frame, at 1/60 s each
    };
    // 0.5 s is exactly 30 frames; 0.04 s needs 3 frames (0.05 s); 0 and less end next frame.
    for (Case c : {Case{0.5f, 30}, Case{0.04f, 3}, Case{1.f / 60, 1}, Case{0.f, 1}, Case{-1.f, 1}}) {
        Object& o = CreateObject("o");
        Frames(1);
        int64_t start = Time::frameCount, done = -1;
        o.StartSequence(WaitThenMark(c.wait, &done));
        // Two spare frames let a slightly late wait still finish, so it shows as a wrong count,
        // and the coroutine is over before done goes out of scope.
        Frames(static_cast<int>(c.frames) + 2);
        EXPECT_EQ(done - start, c.frames) << "wait " << c.wait;
    }
}

// Counts once on starting, before the first suspension, then once per frame it is resumed in.
Sequence CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await NextFrame();
    }
}

// The load happens while this coroutine is still executing, and its own owner belongs to the scene
// being replaced.
Sequence LoadAfterAFrame(int index) {
    co_await NextFrame();
    SceneManager::LoadNow(index);
}

TEST_F(SequenceTest, SceneLoadedFromInsideASequenceEndsTheOldScenesSequences) {
    // The loading sequence sits between others in the list the pass is walking.
    SceneManager::Register(0, "Old", [] {
        // Static because the sequences keep these addresses after the builder has returned; reset
        // below because a static is initialised only once.
        static int before = 0, after = 0;
        before = after = 0;
        CreateObject("before").StartSequence(CountFrames(&before));
        CreateObject("loader").StartSequence(LoadAfterAFrame(1));
        CreateObject("after").StartSequence(CountFrames(&after));
    });
    int fresh = 0;
    SceneManager::Register(1, "New", [&fresh] { CreateObject("fresh").StartSequence(CountFrames(&fresh)); });
    SceneManager::LoadNow(0);
    Frames(4);
    EXPECT_EQ(SceneManager::activeName(), "New");
    EXPECT_EQ(Scene::Live().Find("before"), nullptr);
    // The loader resumes in the first of the four frames, where the new sequence starts and counts
    // 1. The three frames left bring it to 4.
    EXPECT_EQ(fresh, 4) << "the new scene's sequence runs on from the frame of the load";
}

Sequence TenSmallWaits(int64_t* frameDone) {
    for (int i = 0; i < 10; ++i) co_await Wait(0.05f);
    *frameDone = Time::frameCount;
}

TEST_F(SequenceTest, ChainedWaitsDoNotDrift) {
    // Each 0.05 s wait ends after 3 frames: ten of them take exactly 30 frames.
    Object& o = CreateObject("o");
    Frames(1);
    int64_t start = Time::frameCount, done = -1;
    o.StartSequence(TenSmallWaits(&done));
    // If rounding cost each wait a fourth frame, the chain would end after 40 frames, still within
    // this run, and the difference would show it.
    Frames(40);
    EXPECT_EQ(done - start, 30);
}

Sequence Count(int* n) {
    while (true) {
        ++*n;
        co_await Wait(0.1f);
    }
}

TEST_F(SequenceTest, TimeScaleZeroFreezesWaitsButNotFrames) {
    Object& o = CreateObject("o");
    int timed = 0, frames = 0;
    o.StartSequence(Count(&timed));
    auto perFrame = [](int* n) -> Sequence {
        while (true) {
            ++*n;
            co_await NextFrame();
        }
    };
    o.StartSequence(perFrame(&frames));
    Time::timeScale = 0;
    Frames(60);
    EXPECT_EQ(timed, 1) << "scaled waits stand still while paused";
    EXPECT_EQ(frames, 61) << "frame waits go on";
    Time::timeScale = 1;
    // 0.1 s is six frames at 1/60 s, so seven give one more count; a further one would need
    // twelve.
    Frames(7);
    EXPECT_EQ(timed, 2);
}

TEST_F(SequenceTest, DeactivationEndsSequencesAndTheyNeverResume) {
    Object& parent = CreateObject("p");
    Object& o = CreateObject("o", &parent);
    int n = 0;
    SequenceRef ref = o.StartSequence(Count(&n));
    EXPECT_TRUE(ref.running());
    parent.SetActive(false);
    EXPECT_FALSE(ref.running());
    parent.SetActive(true);
    // Thirty frames would bring five more counts if making the parent active again revived the
    // sequence.
    Frames(30);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(Scene::Live().liveSequenceCount(), 0u);
}

Sequence DeactivateSelf(Object* self, int* after) {
    co_await NextFrame();
    self->SetActive(false);
    // Still runs to the next suspension, then is ended.
    ++*after;
    co_await NextFrame();
    ++*after;
}

TEST_F(SequenceTest, SequenceThatDeactivatesItsOwnerEndsSafely) {
    Object& o = CreateObject("o");
    int after = 0;
    o.StartSequence(DeactivateSelf(&o, &after));
    Frames(5);
    EXPECT_EQ(after, 1);
}

Sequence Child(std::vector<int>* log) {
    log->push_back(1);
    co_await Wait(0.1f);
    log->push_back(2);
}

Sequence Parent(std::vector<int>* log) {
    log->push_back(0);
    co_await Child(log);
    log->push_back(3);
    // The log holds 0, 1, 2 and 3 by now, so the condition is already true when first asked.
    co_await Until([log] { return log->size() >= 4; });
    log->push_back(4);
}

TEST_F(SequenceTest, AwaitingAnotherSequenceAndAConditionRunsInOrder) {
    Object& o = CreateObject("o");
    std::vector<int> log;
    SequenceRef ref = o.StartSequence(Parent(&log));
    // An awaited child starts within the same step, so both first entries are there when
    // StartSequence returns.
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Frames(20);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(ref.running());
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectDoesNothing) {
    Object& o = CreateObject("o");
    o.SetActive(false);
    int n = 0;
    SequenceRef ref = o.StartSequence(Count(&n));
    // Not even the part before the first suspension runs, yet the returned reference can still be
    // asked.
    EXPECT_FALSE(ref.running());
    EXPECT_EQ(n, 0);
}

TEST_F(SequenceTest, SceneChangeFreesSequencesOfDiscardedObjects) {
    Object& o = CreateObject("o");
    int n = 0;
    for (int i = 0; i < 100; ++i) o.StartSequence(Count(&n));
    Scene::Live().Clear(false);
    EXPECT_EQ(Scene::Live().liveSequenceCount(), 0u);
    // Ten frames outlast the 0.1 s wait, so a surviving sequence would push n past the 100 counts
    // made on starting.
    Frames(10);
    EXPECT_EQ(n, 100);
}

}  // namespace
}  // namespace mw
