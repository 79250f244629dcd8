// Turns touches into grabs of the weapon ends and drags them inside the ring around the planet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace mw {

class Object;

class TouchControl : public Component, public Singleton<TouchControl> {
public:
    using Singleton<TouchControl>::instance;
    static constexpr float radian = 0.017453292f;
    // Weapon ends held now; -1 from a game over until a revive.
    static inline int32_t tc = 0;
    // Outer radius of the ring (world units); 96 at each game's first frame, +16 per expansion.
    static inline float maxDistance = 96.f;
    static inline float minDistance = 48.f;

    Vec3 iniPosition;              // screen centre in pixels
    std::vector<Object*> weapons;  // held weapon ends, entry i driven by touch i

    void Awake() override;
    void Start() override;
    void Update() override;

    // Where a finger at screen point `screen` puts a held end (world units, z -5).
    Vec3 DragTarget(Vec2 screen) const;
};

}  // namespace mw
