// The replay of the game being played or watched: what the app's replay deck and the game's own
// screens (result panels, records page, HUD) share. The deck records and feeds frames; the screens
// only ask what is happening and hand over requests.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mw {

class ReplaySession {
public:
    enum class State { Off, Recording, Watching };

    static State state() { return state_; }
    static bool watching() { return state_ == State::Watching; }
    static bool recording() { return state_ == State::Recording; }

    // The menu asks to watch a stored replay; the deck takes the request and plays it with the
    // next game scene it loads. The menu then loads the replay's scene as it would for a game.
    // A replay to watch: a stored file's path, or bytes downloaded from a board (never written to a
    // file), read by the same reader.
    struct WatchRequest {
        std::string path;
        std::vector<uint8_t> bytes;
    };
    static void RequestWatch(std::string path) { watchRequest_ = WatchRequest{std::move(path), {}}; }
    static void RequestWatch(std::vector<uint8_t> bytes) { watchRequest_ = WatchRequest{{}, std::move(bytes)}; }
    static std::optional<WatchRequest> TakeWatchRequest() {
        auto r = std::move(watchRequest_);
        watchRequest_.reset();
        return r;
    }

    // Ends the recording of the game being played and returns the encoded replay; nothing when
    // no game is being recorded (watching, or recording switched off). The result panels call it
    // once at game over and give the bytes to the replay store.
    static std::optional<std::vector<uint8_t>> FinishRecording();
    // The game is over, before anything is settled: the state that the replay's final checksum
    // holds (taken while recording, compared while watching).
    static void GameEnded() {
        if (endMarker) endMarker();
    }

    // Watching: frames per drawn frame (1, 2 or 4) and a pause. The deck honours them.
    static inline int watchSpeed = 1;
    static inline bool watchPaused = false;
    // The watched frames have run out and the game rests on its results: pause and speed no
    // longer apply, and the back key leaves.
    static inline bool watchEnded = false;

    // Watching: the viewer's own presses never reach the game (it plays the recorded ones). On
    // every drawn frame, paused or not, the deck hands each finger that went down (play-area
    // pixels, lower-left origin) to ViewerTap and each back-key press to ViewerBack; the watch
    // controls on the game scene's HUD install the handlers and take them away with the scene.
    // Leaving the game scene (the controls' way back to the menu) ends the watch.
    static inline std::function<void(float x, float y)> onViewerTap;
    static inline std::function<void()> onViewerBack;
    static void ViewerTap(float x, float y) {
        if (onViewerTap) onViewerTap(x, y);
    }
    static void ViewerBack() {
        if (onViewerBack) onViewerBack();
    }

    // The deck sets the state; tests may too.
    static void SetState(State s) { state_ = s; }
    static void Reset() {
        state_ = State::Off;
        watchRequest_.reset();
        watchSpeed = 1;
        watchPaused = false;
        watchEnded = false;
    }

    // Installed by the deck: what FinishRecording returns.
    static inline std::optional<std::vector<uint8_t>> (*finisher)() = nullptr;
    static inline void (*endMarker)() = nullptr;

private:
    static inline State state_ = State::Off;
    static inline std::optional<WatchRequest> watchRequest_;
};

}  // namespace mw
