// Effect lifetimes, the rising reward text, the letter wave and the icon shine, run frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/presentation/CoinGetText.h"
#include "game/presentation/EffectDestroyer.h"
#include "game/presentation/IconShineEffect.h"
#include "game/presentation/TextSurf.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

class FloatingEffectsTest : public test::EngineFixture {
protected:
    // Frames until `o` goes inactive; the scaled seconds that took.
    double SecondsUntilInactive(Object& o, double limit = 5) {
        double start = Time::time;
        while (o.activeInHierarchy() && Time::time - start < limit) Frames(1);
        return Time::time - start;
    }
};

constexpr double kFrame = 1.0 / 60;

TEST_F(FloatingEffectsTest, EffectGoesBackToItsPoolAfterItsDelayEveryTime) {
    Object* effect = nullptr;
    {
        Scene::BuildScope scope;  // as a pool copies a template: the delay is set before creation
        effect = &CreateObject("spark");
        effect->Add<EffectDestroyer>().delay = 0.5f;
        effect->SetActive(false);
    }
    effect->SetActive(true);
    EXPECT_NEAR(SecondsUntilInactive(*effect), 0.5, kFrame);
    // Taken out again, and switched off by someone else before its time: the next use waits afresh.
    effect->SetActive(true);
    Seconds(0.3);
    effect->SetActive(false);
    effect->SetActive(true);
    EXPECT_NEAR(SecondsUntilInactive(*effect), 0.5, kFrame);
    // A delay set after creation (a builder working outside a build scope) holds from the next use.
    effect->Get<EffectDestroyer>()->delay = 0.25f;
    effect->SetActive(true);
    EXPECT_NEAR(SecondsUntilInactive(*effect), 0.25, kFrame);
}

TEST_F(FloatingEffectsTest, RewardTextClimbsSevenUnitsThenVanishes) {
    Object& text = CreateObject("coin text");
    text.SetActive(false);
    text.transform.SetPosition({10, 20, 5});
    text.Add<CoinGetText>();
    Frames(1);
    text.SetActive(true);
    std::vector<float> ys{text.transform.position().y};
    double start = Time::time;
    while (text.activeInHierarchy() && Time::time - start < 3) {
        Frames(1);
        float y = text.transform.position().y;
        if (y != ys.back()) ys.push_back(y);
    }
    EXPECT_EQ(ys, (std::vector<float>{20, 21, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(text.transform.position(), (Vec3{10, 27, 0}));
    // Eight 0.08 s waits and 0.4 s: 1.04 s, each wait rounded up to whole frames.
    EXPECT_GE(Time::time - start, 1.04 - 1e-6);
    EXPECT_LE(Time::time - start, 1.04 + 9 * kFrame);
}

struct Letters {
    Object* word;
    std::vector<Object*> letters;
};

Letters MakeWord(int count) {
    Letters w;
    w.word = &CreateObject("word");
    w.word->SetActive(false);
    auto& surf = w.word->Add<TextSurf>();
    for (int i = 0; i < count; ++i) {
        Object& l = CreateObject("letter", w.word);
        l.transform.localPosition = {static_cast<float>(8 * i), 0, 0};
        l.SetActive(false);
        surf.texts.push_back(&l.transform);
        w.letters.push_back(&l);
    }
    return w;
}

TEST_F(FloatingEffectsTest, LettersAppearInTurnEachRidingItsWaveThenTheWordHides) {
    Letters w = MakeWord(3);
    Frames(1);
    w.word->SetActive(true);
    EXPECT_TRUE(w.letters[0]->activeSelf());
    EXPECT_FALSE(w.letters[1]->activeSelf());
    std::vector<float> wave{0};
    double start = Time::time;
    while (w.word->activeSelf() && Time::time - start < 3) {
        Frames(1);
        float y = w.letters[0]->transform.localPosition.y;
        if (y != wave.back()) wave.push_back(y);
        if (Time::time - start < 0.05 - 1e-6) {
            EXPECT_FALSE(w.letters[1]->activeSelf());
        }
    }
    EXPECT_EQ(wave, (std::vector<float>{0, 1, 2, 1, 0, -1, -2}));
    EXPECT_EQ(w.letters[2]->transform.localPosition, (Vec3{16, -2, 0})) << "x kept, stays at -2";
    // Three letters 0.05 s apart, then 0.6 s.
    EXPECT_NEAR(Time::time - start, 0.75, 3 * kFrame);
    for (Object* l : w.letters) EXPECT_FALSE(l->activeSelf());
}

TEST_F(FloatingEffectsTest, WordWithoutLettersWaitsAndHides) {
    Letters w = MakeWord(0);
    Frames(1);
    w.word->SetActive(true);
    EXPECT_NEAR(SecondsUntilInactive(*w.word), 0.6, kFrame);
}

TEST_F(FloatingEffectsTest, ShineSweepsFromMinBelowMaxAndRestartsFromMin) {
    struct Case {
        int32_t min, max, step;
        std::vector<float> xs;  // distinct positions of one sweep; empty: it never moves
    };
    for (const Case& c : {Case{-10, 20, 10, {-10, 0, 10}}, Case{0, 7, 3, {0, 3, 6}}, Case{5, 5, 1, {}},
                          Case{9, 2, 1, {}}, Case{0, 10, 0, {}}}) {
        Object& icon = CreateObject("shine");
        icon.SetActive(false);
        icon.transform.localPosition = {100, 100, 0};
        auto& shine = icon.Add<IconShineEffect>();
        shine.min = c.min;
        shine.max = c.max;
        shine.movingDistance = c.step;
        icon.SetActive(true);
        std::vector<float> seen;
        for (int i = 0; i < 60 * 12; ++i) {  // at least two sweeps: each random pause is at most 4 s
            Frames(1);
            float x = icon.transform.localPosition.x;
            if (x != 100 && (seen.empty() || seen.back() != x)) seen.push_back(x);
        }
        if (c.xs.empty()) {
            EXPECT_TRUE(seen.empty()) << "min " << c.min << " max " << c.max << " step " << c.step;
        } else {
            ASSERT_GE(seen.size(), 2 * c.xs.size()) << "min " << c.min;
            EXPECT_EQ(std::vector<float>(seen.begin(), seen.begin() + c.xs.size()), c.xs);
            EXPECT_EQ(std::vector<float>(seen.begin() + c.xs.size(), seen.begin() + 2 * c.xs.size()), c.xs);
            EXPECT_EQ(icon.transform.localPosition.y, 0.f);
        }
        icon.Destroy();
    }
}

}  // namespace
}  // namespace mw
