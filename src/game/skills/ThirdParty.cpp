/*
 * Turns the assembly and lays each beam between the shared end and its orbiting point, while a
 * sequence flickers the beams' thickness. Update writes their position, rotation and x scale and
 * Flicker writes only y scale, so neither undoes the other.
 */
#include "game/skills/ThirdParty.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"

namespace mw {

void ThirdParty::Awake() { multipleRadian = 57.29578f; }

void ThirdParty::OnEnable() { StartSequence(Flicker()); }

Sequence ThirdParty::Flicker() {
    static constexpr float kSteps[] = {0.4f, 0.6f, 0.3f, 0.5f};
    for (;;) {
        for (float y : kSteps) {
            for (Object* l : lasers)
                if (l) l->transform.localScale.y = y;
            co_await Wait(0.02f);
        }
    }
}

void ThirdParty::Update() {
    rotationDelta += Time::deltaTime;
    transform().localRotation = rotationDelta * rotationSpeed;
    if (!weapon) return;
    const Vec3 p = weapon->transform.position();
    for (size_t i = 0; i < lasers.size(); ++i) {
        if (!lasers[i] || !weapons[i]) continue;
        const Vec3 q = weapons[i]->transform.position();
        effectRotations[i] = Atan2(q.y - p.y, q.x - p.x) * multipleRadian;
        // Ends 128 units apart give an x scale of 128 × 0.015625 = 2; placed at the midpoint, the
        // beam reaches both.
        effectWidths[i] = Vec2::Distance(p.xy(), q.xy()) * widthCorrection;
        Transform& t = lasers[i]->transform;
        t.SetPosition({(p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f, 10.f});
        t.localScale.x = effectWidths[i];
        t.SetRotation(effectRotations[i]);
    }
}

}  // namespace mw
