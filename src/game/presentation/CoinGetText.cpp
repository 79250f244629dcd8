/*
 * Lifts a reward text one unit per step from wherever it stands when enabled, then switches its
 * whole object off.
 */
#include "game/presentation/CoinGetText.h"

#include "engine/Object.h"

namespace mw {

void CoinGetText::OnEnable() { StartSequence(Rise()); }

Sequence CoinGetText::Rise() {
    Vec3 start = transform().position();
    for (int i = 0; i < 8; ++i) {
        transform().SetPosition({start.x, start.y + static_cast<float>(i), 0});
        co_await delay;
    }
    co_await Wait(0.4f);
    object().SetActive(false);
}

}  // namespace mw
