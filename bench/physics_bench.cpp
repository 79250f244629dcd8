// Cost of a frame of the game's physics load: 500 moving meteorite triggers among 1,000 objects.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace mw {
namespace {

constexpr int kMeteoriteLayer = 8, kWeaponLayer = 9, kPlanetLayer = 10, kSkillLayer = 12;

// Flies at the planet; on reaching it, starts again from the spawn ring as a pooled one would.
class Flyer : public Component {
public:
    explicit Flyer(int seed) : seed_(seed) {}
    void Start() override { Respawn(); }
    void FixedUpdate() override {
        if (transform().position().xy().SqrLength() < 40.f * 40.f) Respawn();
    }
    void OnTriggerStay2D(Collider2D&) override { ++stays; }
    static inline long stays = 0;

private:
    void Respawn() {
        seed_ = seed_ * 1103515245 + 12345;
        float angle = static_cast<float>((seed_ >> 8) % 360) * radian;
        float speed = 40.f + static_cast<float>((seed_ >> 4) % 260);
        Vec2 at{220.f * std::cos(angle), 220.f * std::sin(angle)};
        transform().localPosition = {at.x, at.y, 0};
        object().Get<Rigidbody2D>()->velocity = -at.Normalized() * speed;
    }
    uint32_t seed_;
};

// The beam, swept around the ring and stretched every frame like a held weapon.
class Sweeper : public Component {
public:
    void Update() override {
        t_ += 0.02f;
        transform().localRotation = t_ * 40.f;
        transform().localScale = {2.f + std::sin(t_), 1.f, 1.f};
        transform().localPosition = {70.f * std::cos(t_), 70.f * std::sin(t_), 0};
    }

private:
    float t_ = 0;
};

Object& Trigger(const char* name, Vec2 at, float radius, int layer, Object* parent = nullptr) {
    Object& o = CreateObject(name, parent);
    o.transform.localPosition = {at.x, at.y, 0};
    o.layer = layer;
    o.Add<CircleCollider2D>(radius);
    return o;
}

void BuildScene(bool filtered) {
    if (filtered) Physics2D::IgnoreLayerCollision(kMeteoriteLayer, kMeteoriteLayer);
    Scene::BuildScope build;
    int made = 0;
    Trigger("planet", {0, 0}, 32, kPlanetLayer);
    Object& beam = CreateObject("beam");
    beam.layer = kWeaponLayer;
    beam.tag = "Weapon";
    beam.Add<BoxCollider2D>(Vec2{64, 4});
    beam.Add<Sweeper>();
    Trigger("pointA", {-60, 30}, 10, kWeaponLayer);
    Trigger("pointB", {60, -30}, 10, kWeaponLayer);
    for (int i = 0; i < 4; ++i) Trigger("blackhole", {-120.f + 80.f * i, 100}, 24, kSkillLayer);
    for (int i = 0; i < 6; ++i) Trigger("freeze", {-150.f + 60.f * i, -110}, 16, kSkillLayer);
    made += 1 + 1 + 2 + 4 + 6;
    for (int i = 0; i < 500; ++i, ++made) {
        Object& m = Trigger("meteorite", {0, 0}, 6.f + static_cast<float>(i % 4) * 2.f, kMeteoriteLayer);
        m.tag = "Meteorite";
        m.Add<Rigidbody2D>();
        m.Add<Flyer>(i * 7919 + 1);
    }
    // Pooled effects waiting in an inactive pool, and objects without physics.
    Object& pool = CreateObject("pool");
    pool.SetActive(false);
    ++made;
    for (int i = 0; i < 150; ++i, ++made) Trigger("effect", {0, 0}, 12, kSkillLayer, &pool);
    while (made < 1000) {
        CreateObject("decor");
        ++made;
    }
}

void RunFrames(benchmark::State& state, bool filtered) {
    Runtime::ResetAll();
    HeadlessBackend backend;
    backend.frameSeconds = state.range(0) == 0 ? 1.0 / 60.0 : 0.02;
    Runtime runtime(backend);
    BuildScene(filtered);
    for (int i = 0; i < 120; ++i) runtime.Frame();  // meteorites spread over the field
    Flyer::stays = 0;
    if (state.range(0) == 2) Time::timeScale = 0;  // the frame without its physics step
    for (auto _ : state) runtime.Frame();
    state.counters["bodies"] = Physics2D::bodyCount();
    state.counters["stays/frame"] = static_cast<double>(Flyer::stays) / static_cast<double>(state.iterations());
    Runtime::ResetAll();
}

// Arg 0: the game's 60 frames per second (a physics step on five frames in six);
// arg 1: one physics step on every frame.
void BM_PhysicsFrame500Meteorites(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_PhysicsFrame500Meteorites)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same without the meteorite layer's self-ignore, for comparison.
void BM_PhysicsFrame500MeteoritesUnfiltered(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_PhysicsFrame500MeteoritesUnfiltered)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace mw
