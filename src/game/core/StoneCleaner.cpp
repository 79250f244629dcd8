/*
 * Grows the trigger in timed steps and then switches its object off, so enabling it again runs
 * another sweep. Active meteorites that enter are deactivated and a pooled fragment effect takes
 * their place.
 */
#include "game/core/StoneCleaner.h"

#include "engine/Object.h"
#include "engine/physics/Collider2D.h"
#include "game/enemies/pools/O_Fragment.h"

namespace mw {

void StoneCleaner::OnEnable() { StartSequence(Grow()); }

Sequence StoneCleaner::Grow() {
    Transform& t = object().transform;
    t.localScale = {0, 0, 1};
    float s = 0.1f;
    while (s < 10.f) {
        t.localScale = {s, s, 1};
        co_await Wait(0.05f);
        // The scales shown run 0.1, 0.2 and so on to 6.4; 12.8 ends the loop after seven waits,
        // about 0.35 s.
        s *= 2.f;
    }
    object().SetActive(false);
}

void StoneCleaner::OnTriggerEnter2D(Collider2D& other) {
    Object& o = other.object();
    if (o.tag != "Meteorite" || !o.activeInHierarchy()) return;
    Vec3 at = o.transform.position();
    o.SetActive(false);
    if (O_Fragment::instance)
        if (Object* fx = O_Fragment::instance->GetPooledObject()) {
            fx->transform.SetPosition(at);
            fx->SetActive(true);
        }
}

}  // namespace mw
