// Overlap bookkeeping: which trigger pairs touch, and the enter / stay / exit events to deliver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace mw {

class Collider2D;

class TriggerPairs {
public:
    // From the world's overlap passes inside the step, or at once from a disable outside it.
    // Only records; nothing is delivered from here.
    void Begin(Collider2D& a, Collider2D& b);
    // `inStep`: ended by motion inside the step, so a pair that began and ended within one step
    // still counts as a pass; an end from a disable drops the enter.
    void End(Collider2D& a, Collider2D& b, bool inStep);
    // A swept body passed over `b` between two steps without touching it at either end.
    void SweptPass(Collider2D& a, Collider2D& b);
    // A pair with any state since the last delivery: a sweep leaves it alone.
    bool Engaged(const Collider2D& a, const Collider2D& b) const;
    // Exits for the passes of the previous step that did not turn into a real overlap.
    void CloseSweptPasses();
    // Delivers the recorded enters and exits in order, then one stay per pair that was touching
    // before this step's events; events raised by the handlers go out in the same delivery.
    void Deliver();
    // The collider is being destroyed: its pairs and events go without being delivered.
    void Forget(const Collider2D& c);
    void Clear();
    size_t pairCount() const { return pairs_.size(); }

private:
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Pair {
        Collider2D* a = nullptr;  // lower id
        Collider2D* b = nullptr;
        uint32_t gen = 0;  // bumped on every change, so a stale event or stay is dropped
        bool touching = false;
        bool entered = false;  // an enter went out and its exit has not been raised yet
        bool swept = false;    // a pass was found that has not been closed yet
    };
    struct Event {
        Kind kind;
        Pair* pair;  // map nodes stay put; the pair outlives the delivery unless forgotten
        uint32_t gen;
        Collider2D* a;  // null once the collider was forgotten
        Collider2D* b;
        // Whether each object was active when the event was raised: an object deactivated then
        // (and perhaps taken from its pool again since) does not hear the exit of its old pairs.
        bool aHears = true;
        bool bHears = true;
    };
    void RaiseExit(Pair& p);

    static uint64_t Key(const Collider2D& a, const Collider2D& b);
    Pair& Get(Collider2D& a, Collider2D& b);
    bool StillValid(const Event& e) const;
    void DeliverOne(const Event& e);
    void Pump();
    static bool Live(const Collider2D& c);

    std::map<uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<Event> batch_;  // the events being delivered now
    std::vector<Event> stays_;
    std::vector<uint64_t> sweptOpen_;
    bool delivering_ = false;
};

}  // namespace mw
