// Scenes by build index and name: loaded at the start of the next frame, or asynchronously.
//
// Contract: a load never happens inside the frame that asks for it; the old scene's objects are
// discarded at the start of the next frame (persistent ones stay) and the new one is built there.
// The AsyncLoad a caller holds is shared: it stays readable after the scene it was asked from is
// gone. Builders are registered at start-up (tests register their own) and kept until cleared.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mw {

// Progress of an asynchronous load: 0 to 0.9 while loading, then isDone once the scene is in.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
};

class SceneManager {
public:
    static void Register(int buildIndex, std::string name, std::function<void()> build);
    static void ClearRegistry();

    // Discards the old scene's objects (persistent ones stay) and builds the new one at the start
    // of the next frame. An unknown scene logs and returns false.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);

    static int activeIndex();
    static std::string activeName();
    static bool exists(int buildIndex);

    // Frame step 1: advances asynchronous loads and performs a due scene change.
    static void ProcessPending();
    // Builds a scene right now (start-up and tests).
    static bool LoadNow(int buildIndex);

    // Forgets every requested load, so the scene stays (or another load can be asked for).
    static void CancelLoads();
    // The scene the next ProcessPending will build, if one is due then.
    static std::optional<int> BuildDue();

    // Called with the build index just before a scene is built (after the old one is discarded)
    // and just after it is built (before its first frame). The replay deck reseeds play here.
    static inline std::function<void(int)> beforeBuild;
    static inline std::function<void(int)> afterBuild;
};

}  // namespace mw
