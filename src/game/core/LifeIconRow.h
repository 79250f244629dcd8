// Lays the life icons out in a row on the life panel: the lives left first, then the empty ones.
// When there are more icons than the panel holds, it shows one icon of each kind with its count.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace mw {

class Text;

class LifeIconRow : public Component {
public:
    Vec2 firstPosition{0, 0};  // anchored position of the first icon
    float spacing = 12.f;      // canvas units from one icon to the next
    int maxIcons = 6;          // icons the panel holds side by side
    // Set in the scene: the counts shown beside the icons when they do not fit ("×12").
    Text* lifeCount = nullptr;
    Text* voidCount = nullptr;

    // After the other per-frame callbacks, so the row shows this frame's lists.
    int ExecutionOrder() const override { return 100; }
    void Update() override;

    // The counts are shown instead of a row of icons.
    bool counting() const { return counting_; }

private:
    bool counting_ = false;
};

}  // namespace mw
