/*
 * Turns raw finger events into one touch with a phase for each tracked finger. The fingers live in
 * g_fingers between frames: Apply drops those that ended, ages the rest, feeds in the new events
 * and rebuilds touches_ from the result. HeldFingers and RestoreHeld copy that list out and put it
 * back.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace mw {

namespace {
struct Finger {
    int64_t id;
    Vec2 position;
    Vec2 lastPosition;
    bool began = false;
    bool ended = false;
    bool canceled = false;
    bool upPending = false;  // lifted in the same frame it went down
    bool cancelPending = false;
};
std::vector<Finger> g_fingers;  // in the order they went down
}  // namespace

void Input::Apply(const std::vector<TouchEvent>& events, float scroll, bool back) {
    scroll_ = scroll;
    back_ = back || backPending_;
    backPending_ = false;
    // Fingers that ended last frame are gone now; deferred lifts take effect.
    g_fingers.erase(std::remove_if(g_fingers.begin(), g_fingers.end(), [](const Finger& f) { return f.ended || f.canceled; }),
                    g_fingers.end());
    for (auto& f : g_fingers) {
        f.began = false;
        // Taken before the new events, so the delta covers the whole batch: moves from x 10 to 14
        // and then 19 give 9.
        f.lastPosition = f.position;
        if (f.upPending) f.ended = true;
        if (f.cancelPending) f.canceled = true;
        f.upPending = f.cancelPending = false;
    }
    for (const auto& e : events) {
        auto it = std::find_if(g_fingers.begin(), g_fingers.end(),
                               [&](const Finger& f) { return f.id == e.fingerId && !f.ended && !f.canceled; });
        switch (e.kind) {
            case TouchEvent::Kind::Down:
                if (it == g_fingers.end()) {
                    Finger f{e.fingerId, e.position, e.position};
                    f.began = true;
                    g_fingers.push_back(f);
                } else {
                    it->position = e.position;
                }
                break;
            case TouchEvent::Kind::Move:
                if (it != g_fingers.end()) it->position = e.position;
                break;
            case TouchEvent::Kind::Up:
            case TouchEvent::Kind::Cancel:
                if (it == g_fingers.end()) break;
                it->position = e.position;
                // A touch shows one phase a frame and Began wins below, so ending the finger now
                // would hide its end, and the next call would erase it with Ended never seen.
                if (it->began) {
                    (e.kind == TouchEvent::Kind::Up ? it->upPending : it->cancelPending) = true;
                } else {
                    (e.kind == TouchEvent::Kind::Up ? it->ended : it->canceled) = true;
                }
                break;
        }
    }
    touches_.clear();
    for (const auto& f : g_fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastPosition;
        if (f.began) t.phase = TouchPhase::Began;
        else if (f.canceled) t.phase = TouchPhase::Canceled;
        else if (f.ended) t.phase = TouchPhase::Ended;
        else if (!(f.position == f.lastPosition)) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        touches_.push_back(t);
    }
}

std::vector<TouchEvent> Input::HeldFingers() {
    std::vector<TouchEvent> held;
    // A finger with a pending lift has already had its Up; restored as down, it would wait for an
    // event that has been used up.
    for (const auto& f : g_fingers)
        if (!f.ended && !f.canceled && !f.upPending && !f.cancelPending)
            held.push_back({f.id, TouchEvent::Kind::Down, f.position});
    return held;
}

void Input::RestoreHeld(const std::vector<TouchEvent>& held) {
    g_fingers.clear();
    touches_.clear();
    // With began false and both positions equal, a restored finger shows as Stationary on the next
    // Apply if nothing moves it, and an Up ends it at once.
    for (const auto& e : held) g_fingers.push_back(Finger{e.fingerId, e.position, e.position});
}

void Input::Reset() {
    g_fingers.clear();
    touches_.clear();
    scroll_ = 0;
    back_ = backPending_ = false;
    device_ = InputDevice::Touch;
}

}  // namespace mw
