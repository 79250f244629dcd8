// Tearing down many live meteorite-like objects at once: a scene unload, and every object
// destroyed in one frame. Each doubling of N must about double the time (docs/benchmarks.md).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace mw {
namespace {

constexpr int kMeteoriteLayer = 8;

class Drifter : public Component {
public:
    void Update() override { transform().localPosition.x += 0.01f; }
};

// N live objects, as roots (`asChildren` false) or as the children of one holder, as a pool's are.
struct Crowd {
    HeadlessBackend headless;
    Runtime runtime{headless};
    std::vector<Object*> objects;
    Crowd(int64_t n, bool asChildren) {
        Runtime::ResetAll();
        Physics2D::IgnoreLayerCollision(kMeteoriteLayer, kMeteoriteLayer);
        Object* holder = asChildren ? &CreateObject("holder") : nullptr;
        for (int64_t i = 0; i < n; ++i) {
            Object& o = CreateObject("rock", holder);
            o.layer = kMeteoriteLayer;
            o.tag = "Meteorite";
            const float a = static_cast<float>(i) * 0.618f;
            const float r = 50.f + static_cast<float>(i % 200);
            o.transform.localPosition = {std::cos(a) * r, std::sin(a) * r, 0};
            o.Add<CircleCollider2D>(6.f);
            o.Add<Rigidbody2D>();
            o.Add<SpriteRenderer>("meteorite_s_0");
            o.Add<Drifter>();
            objects.push_back(&o);
        }
        runtime.Frame();
        runtime.Frame();
    }
    ~Crowd() { Runtime::ResetAll(); }
};

// A scene change: every object of the scene discarded at once.
void BM_TeardownScene(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>(state.range(0), false);
        state.ResumeTiming();
        Scene::Live().Clear(false);
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
void Doublings(benchmark::internal::Benchmark* b) {
    for (int64_t n = 2000; n <= 32000; n *= 2) b->Arg(n);
}
BENCHMARK(BM_TeardownScene)->Apply(Doublings)->Unit(benchmark::kMillisecond)->Iterations(3)->Complexity();

// Every object destroyed by game code in one frame; the next frame frees them.
void BM_DestroyAllInAFrame(benchmark::State& state) {
    const bool asChildren = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>(state.range(0), asChildren);
        state.ResumeTiming();
        for (Object* o : crowd->objects) o->Destroy();
        crowd->runtime.Frame();
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DestroyAllInAFrame)
    ->ArgsProduct({{2000, 4000, 8000, 16000, 32000}, {0, 1}})
    ->ArgNames({"n", "children"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace mw
