// Timed sequences: C++20 coroutines owned by an object, resumed by the frame loop.
//
//   Sequence Blink(SpriteRenderer* r) {
//       for (int i = 0; i < 8; ++i) { r->color.a = 0.5f; co_await Wait(0.1f); r->color.a = 1; co_await Wait(0.1f); }
//   }
//   object.StartSequence(Blink(renderer));
//
// A sequence runs at once up to its first wait. Waits end on the first frame at least that long
// (scaled seconds) after they began; a wait of 0 or less ends on the next frame. Deactivating the
// owner ends every sequence it owns, and an ended sequence is never resumed.
// Pass values as parameters: a capturing lambda must not be a coroutine (its captures die).
//
// Contract: a sequence belongs to the object that started it and is destroyed with it; it may hold
// pointers to its own object's components and to persistent objects, and must check anything else
// it waits on again after each wait (another object may have been destroyed meanwhile). Main thread
// only.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include "engine/StdCompat.h"
#endif
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ObjectBound.h"

namespace mw {

class Object;
struct SequenceState;

class Sequence {
public:
    struct promise_type {
        std::shared_ptr<SequenceState> state;
        Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Awaiting a sequence from another starts it on the same owner and waits until it ends.
    struct Awaiter;
    Awaiter operator co_await() &&;

    Handle Release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    Handle handle_ = nullptr;
};

enum class WaitKind : uint8_t { None, Scaled, Unscaled, Frame, Until, Sequence };

struct SequenceState : ObjectBound {
    SequenceState() : ObjectBound(Kind::Sequence) {}
    Sequence::Handle handle = nullptr;
    bool done = false;
    bool cancelled = false;
    bool running = false;
    WaitKind wait = WaitKind::None;
    int64_t minFrame = 0;
    double until = 0;  // seconds on the clock the wait uses
    std::function<bool()> condition;
    std::shared_ptr<SequenceState> awaited;
};

// A handle to a started sequence: ask whether it has ended, or stop it.
class SequenceRef {
public:
    SequenceRef() = default;
    explicit SequenceRef(std::shared_ptr<SequenceState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->done && !state_->cancelled; }
    void Stop();
    // Awaiting a handle waits until that sequence has ended.
    bool await_ready() const noexcept { return !running(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::shared_ptr<SequenceState> state_;
};

struct Sequence::Awaiter {
    Sequence inner;
    std::shared_ptr<SequenceState> child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of scaled time.
struct Wait {
    float seconds;
    explicit Wait(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time (runs while the game is paused).
struct WaitRealtime {
    float seconds;
    explicit WaitRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the condition holds, checked once per frame from the next frame on.
struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace mw
