#include "game/presentation/IconShineEffect.h"

#include "engine/Object.h"
#include "engine/Random.h"

namespace mw {

void IconShineEffect::OnEnable() { StartSequence(Shine()); }

Sequence IconShineEffect::Shine() {
    while (true) {
        co_await Wait(Random::Looks().Range(0.f, 4.f));
        // A step of 0 or less would never reach the end: such a shine only waits.
        if (movingDistance <= 0) continue;
        for (int32_t x = min; x < max; x += movingDistance) {
            transform().localPosition = {static_cast<float>(x), 0, 0};
            co_await delay;
        }
    }
}

}  // namespace mw
