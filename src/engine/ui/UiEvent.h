// A list of handlers a widget calls back (clicks, value changes), removable by id.
//
// Contract: the event owns copies of its handlers; a handler must not outlive what it captures, so
// whoever adds one to a longer-lived widget removes it (by id) when it goes. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace mw {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener; ids start at one so that zero can mean "none".
    uint64_t AddListener(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    bool RemoveListener(uint64_t id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // A handler may add or remove handlers: the ones present when the call began all run.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<uint64_t, Listener>> listeners_;
    uint64_t lastId_ = 0;
};

}  // namespace mw
