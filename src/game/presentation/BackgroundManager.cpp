// Keeps the space backdrop alive: drifting backdrop or clouds, the ship and the comet.
#include "game/presentation/BackgroundManager.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {

namespace {
// Keeps z, so moving a piece never changes its depth.
void Place(Transform& t, float x, float y) { t.localPosition = {x, y, t.localPosition.z}; }

// Every draw here only changes how the backdrop looks, so it leaves what a seed plays alone.
int32_t LookRange(int32_t a, int32_t b) { return Random::Looks().Range(a, b); }
// Whole-number arguments pick the version above and floats pick this one; a mix of the two is
// ambiguous and does not compile.
float LookRange(float a, float b) { return Random::Looks().Range(a, b); }
}  // namespace

// The scene fields are read once here to choose the endless sequences. The ship, comet and cloud
// pointers stay in use after that, so those objects must live as long as this component.
void BackgroundManager::Start() {
    if (backgroundMoving) {
        StartSequence(BackgroundDrift());
    } else {
        for (Transform* cloud : clouds)
            if (cloud) StartSequence(CloudDrift(cloud));
    }
    if (spaceShip) StartSequence(SpaceShipFlight());
    if (comet) StartSequence(CometFlight());
}

Sequence BackgroundManager::BackgroundDrift() {
    constexpr float top = static_cast<float>(maxHeight);
    float y = -top;
    Place(transform(), 0, y);
    co_await Wait(1.f);
    bool up = true;
    for (;;) {
        if (up) {
            // Turning on the step that reaches the end avoids a double stop there: 50 goes to 51,
            // then back to 50. One way is 102 steps, so 102 seconds.
            if (y + 1.f >= top) {
                y = top;
                up = false;
            } else {
                y += 1.f;
            }
        } else {
            if (y - 1.f <= -top) {
                y = -top;
                up = true;
            } else {
                y -= 1.f;
            }
        }
        Place(transform(), 0, y);
        co_await Wait(1.f);
    }
}

Sequence BackgroundManager::CloudDrift(Transform* cloud) {
    // The first flight starts at a random place across the view, so the clouds do not all enter
    // together; later flights start at kEntryX.
    float x = static_cast<float>(LookRange(-160, 159));
    Place(*cloud, x, 0);
    for (;;) {
        const float y = static_cast<float>(LookRange(-43, 42));
        // Steps and speed are drawn separately: 400 steps at speed 1 cover 400 units in 20
        // seconds.
        int32_t steps = LookRange(320, 959);
        const float speed = LookRange(0.5f, 2.f);
        // One flight: the cloud moves by `speed` every step until its steps run out.
        while (steps > 0) {
            --steps;
            x -= speed;
            Place(*cloud, x, y);
            co_await Wait(kStep);
        }
        x = kEntryX;
    }
}

Sequence BackgroundManager::SpaceShipFlight() {
    for (;;) {
        int32_t steps = LookRange(320, 959);
        const float y = static_cast<float>(LookRange(-43, 42));
        float x = kEntryX;
        Place(*spaceShip, x, y);
        co_await Wait(kStep);
        for (;;) {
            --steps;
            x -= 1.f;
            // Leaves before placing, as the next flight puts the ship back at kEntryX at once. The
            // shortest flight, 320 steps, is last seen at x = -159 and takes 16 seconds.
            if (steps <= 0) break;
            Place(*spaceShip, x, y);
            co_await Wait(kStep);
        }
    }
}

Sequence BackgroundManager::CometFlight() {
    Rigidbody2D* body = comet->object().Get<Rigidbody2D>();
    for (;;) {
        const int32_t wait = LookRange(4, 15);
        Place(*comet, kEntryX, static_cast<float>(LookRange(-150, 149)));
        // The angle only sets the slope, since the leftward speed is fixed: 135 degrees climbs at
        // about 90 units per second, 180 flies level and 224 sinks at about 89.
        const float a = static_cast<float>(LookRange(135, 224)) * radian;
        if (body) body->velocity = {-kCometSpeed, kCometSpeed * Sin(a)};
        co_await Wait(static_cast<float>(wait));
        // Parked below the view between flights.
        if (body) body->velocity = {};
        Place(*comet, -150, -300);
        co_await Wait(1.f);
        Place(*comet, 150, -300);
        co_await Wait(1.f);
    }
}

}  // namespace mw
