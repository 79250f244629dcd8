// 2D physics on Box2D: trigger overlaps, ray casts and circle queries in world units.
#pragma once

namespace mw {

class Physics2D {
public:
    // One fixed step of `dt` scaled seconds: sync moved colliders, step the world, then deliver
    // the overlap enter / stay / exit callbacks of the step.
    static void Step(float dt);
    // Drops every body and pending event (between tests; scenes clean up by themselves).
    static void Reset();
};

}  // namespace mw
