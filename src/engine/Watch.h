// Value-changed watches: a value read every frame, with a handler run when it changes.
//
// Contract: a watch belongs to the object it was made on; it is checked once a frame after the
// per-frame callbacks (also while the time scale is 0), the first check always counts as a change,
// and it is disposed when its object is deactivated (or, made `untilDestroyed`, when the object is
// destroyed). The getter and the handler must not outlive what they capture: capture the owner
// or values, never a stack frame.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/Object.h"

namespace mw {

class WatchBase : public ObjectBound {
public:
    WatchBase() : ObjectBound(Kind::Watch) {}
    virtual ~WatchBase() = default;
    // Reads the value and runs the handler on a change; the first check always counts.
    virtual void Check() = 0;
    void Dispose() { disposed = true; }
    bool disposed = false;
    bool untilDestroyed = false;
};

// The getter and the handler are kept as they are given (a lambda capturing a pointer takes a
// pointer's room), not behind a type-erased wrapper: a pooled object may carry a watch each.
template <class T, class Getter, class OnChange>
class ValueWatch final : public WatchBase {
public:
    ValueWatch(Getter g, OnChange c) : get_(std::move(g)), changed_(std::move(c)) {}
    void Check() override {
        T v = get_();
        if (first_ || !(v == last_)) {
            first_ = false;
            last_ = v;
            changed_(last_);
        }
    }

private:
    Getter get_;
    OnChange changed_;
    T last_{};
    bool first_ = true;
};

// Registers a watch with the live scene's runner (defined in Scene.cpp).
void RegisterWatch(Object& owner, std::shared_ptr<WatchBase> w);

template <class T, class Getter, class OnChange>
std::shared_ptr<WatchBase> Object::Watch(Getter get, OnChange changed, bool untilDestroyed) {
    auto w = std::make_shared<ValueWatch<T, Getter, OnChange>>(std::move(get), std::move(changed));
    w->untilDestroyed = untilDestroyed;
    RegisterWatch(*this, w);
    return w;
}

}  // namespace mw
