/*
 * Keeps a table of scene builders by index and turns load requests into a scene change at a fixed
 * point of the frame. LoadScene and LoadSceneAsync just record what is wanted in file-level
 * variables; ProcessPending later picks the due request and hands it to LoadNow, which clears the
 * live scene and runs the builder. The delay lets a component ask for a load from its own callback
 * without being destroyed while it runs.
 */
#include "engine/SceneManager.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace mw {

namespace {
struct Entry {
    std::string name;
    std::function<void()> build;
};
std::map<int, Entry>& Registry() {
    static std::map<int, Entry> r;
    return r;
}
// For these indices -1 means none, and a pending load is recognised by being 0 or more.
int g_active = -1;
int g_pending = -1;
std::shared_ptr<AsyncLoad> g_async;
int g_asyncIndex = -1;

// An asynchronous load takes a few frames so a loading screen can show its gauge.
constexpr float kAsyncStep = 0.3f;
}  // namespace

void SceneManager::Register(int buildIndex, std::string name, std::function<void()> build) {
    Registry()[buildIndex] = Entry{std::move(name), std::move(build)};
}

void SceneManager::ClearRegistry() {
    Registry().clear();
    g_active = g_pending = g_asyncIndex = -1;
    g_async.reset();
}

bool SceneManager::exists(int buildIndex) { return Registry().count(buildIndex) > 0; }

bool SceneManager::LoadScene(int buildIndex) {
    if (!exists(buildIndex)) {
        Log::Warn("scene " + std::to_string(buildIndex) + " is not in the build; staying in this scene");
        return false;
    }
    g_pending = buildIndex;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    // The map is walked in index order, so of two scenes sharing a name the lower index is loaded.
    for (auto& [i, e] : Registry())
        if (e.name == name) return LoadScene(i);
    Log::Warn("scene '" + std::string(name) + "' is not in the build; staying in this scene");
    return false;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncLoad>();
    if (!exists(buildIndex)) {
        Log::Warn("scene " + std::to_string(buildIndex) + " is not in the build; staying in this scene");
        // A failed load also counts as done, so code waiting on isDone does not wait forever.
        op->failed = true;
        op->isDone = true;
        return op;
    }
    g_async = op;
    g_asyncIndex = buildIndex;
    return op;
}

int SceneManager::activeIndex() { return g_active; }

std::string SceneManager::activeName() {
    auto it = Registry().find(g_active);
    return it == Registry().end() ? std::string{} : it->second.name;
}

bool SceneManager::LoadNow(int buildIndex) {
    auto it = Registry().find(buildIndex);
    if (it == Registry().end()) {
        Log::Warn("scene " + std::to_string(buildIndex) + " is not in the build");
        return false;
    }
    Scene& scene = Scene::Live();
    scene.Clear(false);
    // Set before the hooks and the builder run, so they already read the new index.
    g_active = buildIndex;
    if (beforeBuild) beforeBuild(buildIndex);
    {
        // Closing this scope delivers Awake and OnEnable, unless an outer build is open, so
        // afterBuild follows them.
        Scene::BuildScope scope;
        it->second.build();
    }
    if (afterBuild) afterBuild(buildIndex);
    return true;
}

void SceneManager::CancelLoads() {
    g_pending = g_asyncIndex = -1;
    g_async.reset();
}

std::optional<int> SceneManager::BuildDue() {
    // As ProcessPending goes: a finished asynchronous load first, else a load asked for (also
    // while an asynchronous one is still under way).
    if (g_async && g_async->progress >= 0.9f - 1e-6f) return g_asyncIndex;
    if (g_pending >= 0) return g_pending;
    return std::nullopt;
}

void SceneManager::ProcessPending() {
    if (g_async) {
        // Progress goes 0.3, 0.6, 0.9 over three calls and the fourth builds; the tolerance
        // absorbs float rounding.
        if (g_async->progress < 0.9f - 1e-6f) {
            g_async->progress = std::min(0.9f, g_async->progress + kAsyncStep);
        } else {
            auto op = g_async;
            int index = g_asyncIndex;
            // Requests are cleared before building, so a load asked for during the build survives
            // for a later call.
            g_async.reset();
            g_asyncIndex = -1;
            g_pending = -1;
            LoadNow(index);
            op->isDone = true;
            return;
        }
    }
    if (g_pending >= 0) {
        int index = g_pending;
        g_pending = -1;
        LoadNow(index);
    }
}

}  // namespace mw
