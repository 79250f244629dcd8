// Cost of the frame loop's own passes: per-frame callbacks over many objects, pools, timed sequences.
#include <benchmark/benchmark.h>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/headless/HeadlessBackend.h"

namespace mw {
namespace {

class Spinner : public Component {
public:
    void Update() override { transform().localRotation += 1.f; }
};

// Never finishes, so the number of waiting sequences stays constant. It keeps the pointer across
// suspensions, so the counter must outlive the sequence.
Sequence Tick(int* n) {
    while (true) {
        ++*n;
        co_await Wait(0.f);
    }
}

void BM_FrameWithObjects(benchmark::State& state) {
    Runtime::ResetAll();
    HeadlessBackend backend;
    Runtime runtime(backend);
    for (int i = 0; i < state.range(0); ++i) CreateObject("o").Add<Spinner>();
    // Run untimed, so the first frame's one-off work stays out of the figure.
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    Runtime::ResetAll();
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Drifter : public Component {
public:
    void FixedUpdate() override { transform().localPosition.x += 0.1f; }
};

// Overrides no callback; it only adds to the components each object carries.
class Inert : public Component {};

// A late-game pool: most objects wait inactive; the live ones move and have a value watch.
void BM_FrameWithPooledObjects(benchmark::State& state) {
    Runtime::ResetAll();
    HeadlessBackend backend;
    Runtime runtime(backend);
    for (int i = 0; i < state.range(0); ++i) {
        Object& o = CreateObject("o");
        o.Add<Spinner>();
        o.Add<Drifter>();
        o.Add<Inert>();
        o.Add<Inert>();
        // Three in ten stay live: of 3,000 objects, 900 are watched and 2,100 switched off,
        // interleaved in creation order. The capture refers to the object itself, not to the
        // loop's variable, so it stays valid after the iteration. Nothing here changes layer.
        if (i % 10 < 3) o.Watch<int>([&o] { return o.layer; }, [](const int&) {});
        else o.SetActive(false);
    }
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    Runtime::ResetAll();
}
BENCHMARK(BM_FrameWithPooledObjects)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingSequences(benchmark::State& state) {
    Runtime::ResetAll();
    HeadlessBackend backend;
    Runtime runtime(backend);
    int n = 0;
    Object& owner = CreateObject("owner");
    for (int i = 0; i < state.range(0); ++i) owner.StartSequence(Tick(&n));
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    // Counts one resume per sequence per frame: 100 timed frames with 10,000 sequences make
    // 1,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Resets while n is still in scope, since the sequences point to it.
    Runtime::ResetAll();
}
BENCHMARK(BM_ResumeWaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mw
