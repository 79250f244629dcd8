// The registry of meteorite kinds and the pool hooks its entries point at.
#include "game/enemies/MeteoriteKinds.h"

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_GiantMeteorite.h"
#include "game/enemies/pools/O_HighHomingMeteorite.h"
#include "game/enemies/pools/O_HomingMeteorite.h"
#include "game/enemies/pools/O_MiddleMeteorite.h"
#include "game/enemies/pools/O_SpdDirectMeteorite.h"
#include "game/enemies/pools/O_SpdGiantMeteorite.h"
#include "game/enemies/pools/O_SpdHighHomingMeteorite.h"
#include "game/enemies/pools/O_SpdHomingMeteorite.h"
#include "game/enemies/pools/O_SpdMiddleMeteorite.h"
#include "game/enemies/spawn/SpawnCalls.h"
#include "game/modes/tutorial/O_TutorialDirectMeteorite.h"

namespace mw {

namespace {

// Set up as the spawn directors always have: the ring position, then for a homing kind its
// heading (a play-stream draw), then the picture (a looks-stream draw), hit points and speed.
template <class Pool>
void Make(const SpawnOrder& o) {
    auto* m = Pool::instance ? Pool::instance->GetPooledObject() : nullptr;
    if (!m) return;
    // Tested at compile time on the pool's own type, so one template serves kinds with and without
    // a turn speed.
    constexpr bool kTurns = requires { m->rotateSpeed; };
    m->originalRotation = o.rotation;
    // The forward axis is local up, so an offset of 90 points from the ring straight at the
    // centre; headings of 30 to 149 start within about 60 degrees either side of it.
    if (kTurns && o.homing)
        m->transform().SetRotation(o.rotation + static_cast<float>(Random::Range(o.headingLow, o.headingHigh)));
    m->transform().SetPosition(o.at);
    SpawnCalls::PickSprite(m->sr, o.sprites);
    if constexpr (kTurns) m->rotateSpeed = o.rotateSpeed;
    // Hit points and speed must be in place before SetActive, because activation runs OnEnable,
    // which sets the bar from them.
    m->maxHp = m->currentHp = o.hp;
    m->originalSpeed = m->speed = static_cast<float>(o.speed);
    if constexpr (requires { m->score; }) m->score = m->exp = o.exp;
    m->object().SetActive(true);
}

// Appends to `out` without clearing it, so several pools can fill one list. A pool that is not in
// the scene adds nothing.
template <class Pool>
void Live(std::vector<MeteoriteBase*>& out) {
    if (!Pool::instance) return;
    for (auto* m : Pool::instance->pooledObjects)
        if (m && m->object().activeInHierarchy()) out.push_back(m);
}

template <class Pool>
constexpr KindPool PoolOf() {
    return {&Make<Pool>, &Live<Pool>};
}

// Each entry holds its pools for the original, speed and tutorial modes, in that order. The
// tutorial has just a `live` hook for the small kind and no maker, so callers must check a hook
// for null before using it.
constexpr std::array<MeteoriteKindEntry, kMeteoriteKindCount> kKinds{{
    {MeteoriteKind::Small, "small", false, 0, 0, MeteoriteSprites::Small, PoolOf<O_DirectMeteorite>(),
     PoolOf<O_SpdDirectMeteorite>(), {nullptr, &Live<O_TutorialDirectMeteorite>}},
    {MeteoriteKind::Middle, "middle", false, 0, 0, MeteoriteSprites::Middle, PoolOf<O_MiddleMeteorite>(),
     PoolOf<O_SpdMiddleMeteorite>(), {}},
    {MeteoriteKind::Giant, "giant", false, 0, 0, MeteoriteSprites::Giant, PoolOf<O_GiantMeteorite>(),
     PoolOf<O_SpdGiantMeteorite>(), {}},
    {MeteoriteKind::Homing, "homing", true, 30, 149, MeteoriteSprites::Small, PoolOf<O_HomingMeteorite>(),
     PoolOf<O_SpdHomingMeteorite>(), {}},
    {MeteoriteKind::StrongHoming, "strong homing", true, 60, 119, MeteoriteSprites::Small,
     PoolOf<O_HighHomingMeteorite>(), PoolOf<O_SpdHighHomingMeteorite>(), {}},
}};

// KindOf uses the enumerator as an index, so a swapped entry would return the wrong kind; checking
// here turns that into a build error.
constexpr bool InOrder(const std::array<MeteoriteKindEntry, kMeteoriteKindCount>& kinds) {
    for (size_t i = 0; i < kinds.size(); ++i)
        if (static_cast<size_t>(kinds[i].kind) != i || kinds[i].name.empty()) return false;
    return true;
}
static_assert(InOrder(kKinds), "every meteorite kind has its entry, in enumerator order, with a name");

}  // namespace

std::span<const MeteoriteKindEntry> MeteoriteKinds() { return kKinds; }

// There is no range check: `kind` must be one of the enumerators with an entry.
const MeteoriteKindEntry& KindOf(MeteoriteKind kind) { return kKinds[static_cast<size_t>(kind)]; }

// Walks the pools of all three modes, whichever is being played, and lists the results by kind and
// then by mode.
void LiveMeteorites(std::vector<MeteoriteBase*>& out) {
    for (const MeteoriteKindEntry& k : kKinds)
        for (const KindPool* pool : {&k.original, &k.speed, &k.tutorial})
            if (pool->live) pool->live(out);
}

}  // namespace mw
