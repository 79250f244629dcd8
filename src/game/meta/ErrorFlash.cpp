/*
 * Runs the blink as a sequence: eight waits of 0.04 s, about 0.32 s in all, before the button
 * shows; either pointer may be null.
 */
#include "game/meta/ErrorFlash.h"

#include "engine/Object.h"
#include "engine/ui/Text.h"

namespace mw {

Sequence ErrorFlash(Text* message, Object* closeButton) {
    for (int i = 0; i < 4; ++i) {
        if (message) message->color = Color::Red();
        co_await Wait(0.04f);
        if (message) message->color = Color::White();
        co_await Wait(0.04f);
    }
    if (closeButton) closeButton->SetActive(true);
}

}  // namespace mw
