// Keeps the live game's HUD on its anchors when the play area changes size: runs after the
// letterbox has fitted the new screen, every frame.
#pragma once

#include "engine/Component.h"

namespace mw {

class HudFit : public Component {
public:
    // After the letterbox (order 0) and before the life row lays its icons out.
    int ExecutionOrder() const override { return 90; }
    void Update() override;
};

}  // namespace mw
