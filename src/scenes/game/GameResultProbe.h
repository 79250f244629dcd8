// Keeps the last seen state of the game in play for the headless result line, so the figures are
// there even after the game scene has been left.
#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace mw {

class GameResultProbe : public Component {
public:
    static inline bool seen = false;
    static inline int32_t score = 0, level = 0, lives = 0;
    static inline bool hasLevel = false;  // the last game seen was of a mode with levels

    void Awake() override;
    void Update() override;
};

}  // namespace mw
