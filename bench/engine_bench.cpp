// Cost of the frame loop's own passes: per-frame callbacks over many objects and timed sequences.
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
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    Runtime::ResetAll();
}
BENCHMARK(BM_FrameWithObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingSequences(benchmark::State& state) {
    Runtime::ResetAll();
    HeadlessBackend backend;
    Runtime runtime(backend);
    int n = 0;
    Object& owner = CreateObject("owner");
    for (int i = 0; i < state.range(0); ++i) owner.StartSequence(Tick(&n));
    runtime.Frame();
    for (auto _ : state) runtime.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Runtime::ResetAll();
}
BENCHMARK(BM_ResumeWaitingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mw
