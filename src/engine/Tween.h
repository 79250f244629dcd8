// Tweens: move an object (a scene object or a UI rect, by its world position) over a time.
//
// Contract: a tween moves its object each frame (step 5 of the frame) until its time has passed,
// in scaled time unless asked for unscaled; it is cancelled when its object is destroyed. A Handle is a plain id, safe to keep across frames: once the tween
// has ended or was cancelled, running() is false and Cancel() does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ease.h"
#include "engine/Math.h"

namespace mw {

class Object;

class Tween {
public:
    struct Handle {
        uint64_t id = 0;
        bool running() const;
        void Cancel() const;
    };

    // Moves the world position by an offset along x or y, or to a world position, over `seconds`
    // of scaled time (unscaled when `unscaled`). The start is read when the tween is made.
    static Handle MoveXBy(Object& o, float dx, float seconds, Ease ease, bool unscaled = false);
    static Handle MoveYBy(Object& o, float dy, float seconds, Ease ease, bool unscaled = false);
    static Handle MoveTo(Object& o, Vec3 world, float seconds, Ease ease, bool unscaled = false);
    // Moves the local position to `local`.
    static Handle MoveLocalTo(Object& o, Vec3 local, float seconds, Ease ease, bool unscaled = false);
    // A value from `from` to `to`, handed to `apply` each frame.
    static Handle Value(Object& owner, float from, float to, float seconds, Ease ease,
                        std::function<void(float)> apply, bool unscaled = false);
    static void OnComplete(Handle h, std::function<void()> done);

    // Advances every tween by this frame's time; called by the frame loop.
    static void RunAll();
    static void CancelAll(Object& o);
    static void Clear();
    static size_t count();
};

}  // namespace mw
