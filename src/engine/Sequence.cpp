/*
 * Connects coroutine waits to the scene's sequence pass. Each await_suspend writes the wait's
 * kind, earliest frame and end condition into the state shared through the promise, and
 * Scene::Step reads them to decide when to resume.
 */
#include "engine/Sequence.h"

#include <cstdlib>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace mw {

void Sequence::promise_type::unhandled_exception() {
    Log::Warn("a timed sequence threw; stopping");
    std::abort();
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

// Frees a coroutine that was never started; Release empties the handle once the scene takes over.
Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

Sequence::Awaiter Sequence::operator co_await() && { return Awaiter{std::move(*this), nullptr}; }

// The child runs to its first wait inside StartSequence, and returning false resumes the parent
// immediately.
bool Sequence::Awaiter::await_suspend(Handle h) {
    auto& parent = h.promise().state;
    SequenceRef ref = parent->owner->StartSequence(std::move(inner));
    if (!ref.running()) {
        // The child ended at once: carry on without waiting a frame.
        return false;
    }
    ref.await_suspend(h);
    return true;
}

void SequenceRef::Stop() {
    // Only marks the state, so a sequence can stop itself while running; the scene frees the frame
    // later.
    if (state_) state_->cancelled = true;
}

void SequenceRef::await_suspend(Sequence::Handle h) const {
    auto& s = *h.promise().state;
    s.wait = WaitKind::Sequence;
    s.awaited = state_;
    // The current frame is allowed, unlike in the timed waits.
    s.minFrame = Time::frameCount;
}

void Wait::await_suspend(Sequence::Handle h) const {
    auto& s = *h.promise().state;
    s.wait = WaitKind::Scaled;
    // Even a zero or negative wait therefore lasts until the next frame.
    s.minFrame = Time::frameCount + 1;
    s.until = Time::time + static_cast<double>(seconds);
}

void WaitRealtime::await_suspend(Sequence::Handle h) const {
    auto& s = *h.promise().state;
    s.wait = WaitKind::Unscaled;
    s.minFrame = Time::frameCount + 1;
    s.until = Time::unscaledTime + static_cast<double>(seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    auto& s = *h.promise().state;
    s.wait = WaitKind::Frame;
    s.minFrame = Time::frameCount + 1;
}

void Until::await_suspend(Sequence::Handle h) {
    auto& s = *h.promise().state;
    s.wait = WaitKind::Until;
    s.minFrame = Time::frameCount + 1;
    s.condition = std::move(condition);
}

}  // namespace mw
