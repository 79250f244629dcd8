// Keeps the space backdrop alive: the backdrop drifts up and down, or its clouds drift across it,
// and a small ship and a comet cross it now and then. Everything runs in scaled time, so it stops
// while the game is paused.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class Transform;

class BackgroundManager : public Component {
public:
    static constexpr float radian = 0.017453292f;
    // Half the vertical travel of the drifting backdrop, in backdrop units.
    static constexpr int32_t maxHeight = 51;
    // Where the ship, the comet and the clouds come in (backdrop units); they travel to the left.
    static constexpr float kEntryX = 160.f;
    // Seconds (scaled) between two steps of a cloud or the ship.
    static constexpr float kStep = 0.05f;
    // Leftward speed of the comet, world units per second.
    static constexpr float kCometSpeed = 128.f;

    // ---- set in the scene ----
    bool backgroundMoving = false;      // true: this object drifts; false: the clouds do
    Transform* spaceShip = nullptr;     // optional: no ship flies when unset
    Transform* comet = nullptr;         // optional: needs a Rigidbody2D on its object to move
    std::vector<Transform*> clouds;     // may be empty

    void Start() override;

private:
    Sequence BackgroundDrift();
    Sequence CloudDrift(Transform* cloud);
    Sequence SpaceShipFlight();
    Sequence CometFlight();
};

}  // namespace mw
