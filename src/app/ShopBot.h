// The autoplay bot's shopping in the menu: between games it spends its winnings as a player
// would, opening a basic box whenever it has the coins, buying the cheapest item it lacks when it
// has the jewels, and equipping the best of what it owns, all through taps and list drags.
#pragma once

#include <optional>

#include "engine/Math.h"

namespace mw {

class MainMenu;

class ShopBot {
public:
    // What to do this time: wait (something slides or is not up yet), tap at `from`, or drag from
    // `from` to `to` (play-area pixels).
    struct Gesture {
        enum class Kind { Wait, Tap, Drag };
        Kind kind = Kind::Wait;
        Vec2 from, to;
    };

    // The next touch that goes on shopping, or nothing when there is nothing left to do (the bot
    // then plays). The page, the pop-ups and the box panel are read from the menu each time.
    std::optional<Gesture> Next(MainMenu& menu);
};

}  // namespace mw
