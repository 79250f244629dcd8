// Lays the life icons out in a row on the life panel: the lives left first, then the empty ones.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace mw {

class LifeIconRow : public Component {
public:
    Vec2 firstPosition{0, 0};  // anchored position of the first icon
    float spacing = 12.f;      // canvas units from one icon to the next

    // After the other per-frame callbacks, so the row shows this frame's lists.
    int ExecutionOrder() const override { return 100; }
    void Update() override;
};

}  // namespace mw
