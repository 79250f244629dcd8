// The frame clock: scaled and unscaled frame time, the time scale and the fixed step.
//
// Contract: the values are set by the frame loop at the start of each frame and stay fixed while
// the frame's callbacks run (deltaTime is the fixed step inside fixed-step callbacks). The game
// clock is kept in double seconds so that waits made of many small steps do not drift; a time
// scale of 0 stops fixed steps, scaled waits and scaled tweens, not per-frame callbacks or watches.
#pragma once

#include <cstdint>

namespace mw {

class Time {
public:
    // Seconds of scaled time of this frame (the fixed step while fixed-step callbacks run).
    static inline float deltaTime = 0.f;
    // Seconds of real time of this frame.
    static inline float unscaledDeltaTime = 0.f;
    // 0 stops fixed steps, timed waits and scaled tweens; 1 is normal speed.
    static inline float timeScale = 1.f;
    // Seconds of scaled time per fixed step.
    static inline float fixedDeltaTime = 0.02f;
    // Scaled and unscaled seconds since start, kept in double so long runs add up exactly.
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline int64_t frameCount = 0;
    // Frames per second the game asks for; backends honour it.
    static inline int targetFrameRate = 60;
    // True while fixed-step callbacks and physics run.
    static inline bool inFixedStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0.f;
        timeScale = 1.f;
        fixedDeltaTime = 0.02f;
        time = unscaledTime = 0.0;
        frameCount = 0;
        targetFrameRate = 60;
        inFixedStep = false;
    }
};

}  // namespace mw
