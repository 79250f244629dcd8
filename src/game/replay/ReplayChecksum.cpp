/*
 * Folds the state of the running game into one 32-bit number. Floats go in as raw bits, so even 0
 * and -0 count as different. A manager that is absent adds nothing.
 */
#include "game/replay/ReplayChecksum.h"

#include <bit>

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/GameManager.h"
#include "game/core/LiveMode.h"
#include "game/enemies/MeteoriteBase.h"

namespace mw {

namespace {
// FNV-1a over 32-bit words.
struct Hash {
    uint32_t h = 2166136261u;
    // Takes the low byte first, so the result does not depend on the machine's byte order.
    void Add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 16777619u;
        }
    }
    void Add(uint64_t v) {
        Add(static_cast<uint32_t>(v));
        Add(static_cast<uint32_t>(v >> 32));
    }
    void Add(int32_t v) { Add(static_cast<uint32_t>(v)); }
    void Add(float v) { Add(std::bit_cast<uint32_t>(v)); }
    void Add(double v) { Add(std::bit_cast<uint64_t>(v)); }
};

// The hash depends on order, so both runs must find the objects in the same sequence, not just in
// the same places. Depth is left out.
void AddPlaces(Hash& hash, const char* tag) {
    for (const Object* o : Scene::Live().FindAllWithTag(tag)) {
        const Vec3 p = o->transform.position();
        hash.Add(p.x);
        hash.Add(p.y);
    }
}
}  // namespace

// Adding, removing or reordering a value here changes the sums, and those in replays recorded
// before would no longer match.
uint32_t GameStateChecksum() {
    Hash hash;
    hash.Add(Random::PlayFingerprint());
    hash.Add(Time::time);
    hash.Add(Time::timeScale);
    hash.Add(MeteoriteBase::destroyedCount);
    hash.Add(MeteoriteBase::crashedCount);
    if (const GameManagerBase* gm = LiveMode::Manager()) {
        hash.Add(gm->currentLife);
        hash.Add(gm->currentScore);
        hash.Add(gm->currentCoin);
        hash.Add(gm->currentJewel);
        hash.Add(static_cast<int32_t>(gm->onGame));
    }
    if (const GameManager* g = LiveMode::Game()) {
        hash.Add(g->currentLevel);
        hash.Add(g->currentExp);
    }
    AddPlaces(hash, "Meteorite");
    AddPlaces(hash, "Point");
    return hash.h;
}

}  // namespace mw
