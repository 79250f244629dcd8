// The first frame after a burst: N pooled meteorite-like objects (a trigger, a rigid body, a
// sprite and a component with a start) taken from a pool and switched on at once, against a
// steady frame with the same N already live. The burst must cost a few steady frames, not grow
// with the square of N (docs/benchmarks.md has the figures).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/pools/ObjectPool.h"

namespace mw {
namespace {

constexpr int kMeteoriteLayer = 8;

class Rock : public Component {
public:
    void Start() override { ++started; }
    static inline long started = 0;
};

class RockPool : public ObjectPool<RockPool, Object> {
public:
    RockPool() : ObjectPool(0) {}
};

struct Field {
    HeadlessBackend headless;
    Runtime runtime{headless};
    RockPool* pool = nullptr;
    explicit Field(int64_t prefill) {
        Runtime::ResetAll();
        Physics2D::IgnoreLayerCollision(kMeteoriteLayer, kMeteoriteLayer);
        Scene::BuildScope build;
        Object& holder = CreateObject("pool");
        pool = &holder.Add<RockPool>();
        pool->pooledObject = [](Object* parent) -> Object& {
            Object& o = CreateObject("rock", parent);
            o.layer = kMeteoriteLayer;
            o.tag = "Meteorite";
            o.Add<CircleCollider2D>(6.f);
            o.Add<Rigidbody2D>();
            o.Add<SpriteRenderer>("meteorite_s_0");
            o.Add<Rock>();
            return o;
        };
        pool->parentTransform = &holder.transform;
        (void)prefill;
    }
    ~Field() { Runtime::ResetAll(); }
    // Takes n copies and switches them on, spread over the field (the places worked out first,
    // so the burst's time is the engine's).
    void Plan(int64_t n) {
        for (auto i = static_cast<int64_t>(places.size()); i < n; ++i) {
            const float a = static_cast<float>(i) * 0.618f;
            const float r = 50.f + static_cast<float>(i % 200);
            places.push_back({std::cos(a) * r, std::sin(a) * r, 0});
        }
    }
    void Launch(int64_t n) {
        Plan(n);
        for (int64_t i = 0; i < n; ++i) {
            Object* o = pool->GetPooledObject();
            o->transform.localPosition = places[static_cast<size_t>(i)];
            o->SetActive(true);
        }
    }
    std::vector<Vec3> places;
};

// Times the first frame of a burst of n, from a pool filled beforehand (as the game's pools are)
// or from an empty one, where every copy is made new in the frame it is asked for.
void TimeBurst(benchmark::State& state, bool warm) {
    const int64_t n = state.range(0);
    std::unique_ptr<Field> field;
    for (auto _ : state) {
        state.PauseTiming();
        field.reset();
        field = std::make_unique<Field>(n);
        field->runtime.Frame();
        field->Plan(n);
        if (warm) {
            field->Launch(n);
            field->runtime.Frame();
            for (Object* o : field->pool->pooledObjects) o->SetActive(false);
            field->runtime.Frame();
        }
        state.ResumeTiming();
        field->Launch(n);
        field->runtime.Frame();
    }
    state.SetComplexityN(n);
}

void BM_BurstFirstFrame(benchmark::State& state) { TimeBurst(state, true); }
BENCHMARK(BM_BurstFirstFrame)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColdBurstFirstFrame(benchmark::State& state) { TimeBurst(state, false); }
BENCHMARK(BM_ColdBurstFirstFrame)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();

void BM_SteadyFrameLive(benchmark::State& state) {
    const int64_t n = state.range(0);
    Field field(n);
    field.runtime.Frame();
    field.Launch(n);
    field.runtime.Frame();
    field.runtime.Frame();
    for (auto _ : state) field.runtime.Frame();
}
BENCHMARK(BM_SteadyFrameLive)->Arg(1000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace mw
