/*
 * Runs a black hole from activation to deactivation as several sequences that share remainTime,
 * which Update counts down. Main plays the opening, starts four pulse loops, repeats the body
 * animation until the time is up, then plays the ending and switches the object off. The time must
 * be set before activation, because OnEnable starts it all.
 */
#include "game/skills/Blackhole.h"

#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/skills/BlackholeBubble.h"

namespace mw {

void Blackhole::OnEnable() { StartSequence(Main()); }

void Blackhole::Update() { remainTime -= Time::deltaTime; }

Sequence Blackhole::Play(const std::vector<SpriteFrame>& frames) {
    for (const SpriteFrame& f : frames) {
        if (thisSpriteRenderer) {
            thisSpriteRenderer->sprite = f.sprite;
            thisSpriteRenderer->frame = f.frame;
        }
        co_await Wait(openingDelay);
    }
}

Sequence Blackhole::Main() {
    // Starts with all sub-effects hidden, whatever an earlier run left showing.
    for (int i = 0; i < static_cast<int>(subEffects.size()); ++i) ShowSubEffect(i, false);
    co_await Play(openingSprites);
    StartSequence(SubEffect(0, 4, subEffectRemain0));
    StartSequence(SubEffect(1, 5, subEffectRemain1));
    StartSequence(SubEffect(2, 6, subEffectRemain2));
    StartSequence(SubEffectWave());
    // The time left is looked at only between two passes of the body animation.
    while (remainTime > 0.f) {
        // Play on an empty list returns without waiting, so the loop would spin without ever
        // letting Update lower remainTime.
        if (remainingSprites.empty()) co_await NextFrame();
        else co_await Play(remainingSprites);
    }
    co_await Play(endingSprites);
    object().SetActive(false);
}

Sequence Blackhole::SubEffect(int a, int b, float step) {
    // Time is tested once per pass of four steps, so a pass once begun goes on to hide both
    // sub-effects.
    while (remainTime > 0.f) {
        ShowSubEffect(a, true);
        co_await Wait(step);
        ShowSubEffect(b, true);
        co_await Wait(step);
        ShowSubEffect(a, false);
        co_await Wait(step);
        ShowSubEffect(b, false);
        co_await Wait(step);
    }
}

Sequence Blackhole::SubEffectWave() {
    while (remainTime > 0.f) {
        ShowSubEffect(3, true);
        co_await Wait(subEffectRemain3);
        // No wait follows before the next show, so switching off and on restarts the sub-effect
        // rather than making it blink.
        ShowSubEffect(3, false);
    }
}

void Blackhole::ShowSubEffect(int index, bool on) {
    Object* o = subEffects[static_cast<size_t>(index)];
    if (!o) return;
    o->SetActive(on);
    if (!on) return;
    // A sub-effect's bubbles hide themselves after their run; showing the sub-effect brings them
    // back, so each pulse draws them in again.
    std::vector<BlackholeBubble*> bubbles;
    o->GetAllInChildren(bubbles, true);
    for (BlackholeBubble* b : bubbles) b->object().SetActive(true);
}

}  // namespace mw
