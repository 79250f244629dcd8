/*
 * Shows a word letter by letter: Surf starts a separate Wave for each letter without waiting for
 * it, so the waves can overlap, then hides the letters and its own object.
 */
#include "game/presentation/TextSurf.h"

#include <cstdlib>

#include "engine/Object.h"

namespace mw {

void TextSurf::OnEnable() { StartSequence(Surf()); }

Sequence TextSurf::Surf() {
    for (Transform* letter : texts) {
        if (!letter) continue;
        letter->object().SetActive(true);
        StartSequence(Wave(letter));
        co_await delay;
    }
    co_await remainDelay;
    for (Transform* letter : texts)
        if (letter) letter->object().SetActive(false);
    // Enabling the object again replays the word through OnEnable.
    object().SetActive(false);
}

Sequence TextSurf::Wave(Transform* letter) {
    // Local y goes 0, 1, 2, 1, 0, -1, -2 and stays there.
    for (int k = -2; k <= 4; ++k) {
        letter->localPosition.y = static_cast<float>(2 - std::abs(k));
        co_await textDelay;
    }
}

}  // namespace mw
