#include "engine/physics/internal/TriggerPairs.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/physics/Collider2D.h"

namespace mw {

namespace {
// Handlers that keep raising events (disable, re-enable, ...) cannot hold the step forever.
constexpr int kMaxPasses = 16;
}  // namespace

uint64_t TriggerPairs::Key(const Collider2D& a, const Collider2D& b) {
    uint64_t x = a.id_, y = b.id_;
    return x < y ? (x << 32 | y) : (y << 32 | x);
}

bool TriggerPairs::Live(const Collider2D& c) {
    return c.isActiveAndEnabled() && c.bodyOn_;
}

TriggerPairs::Pair& TriggerPairs::Get(Collider2D& a, Collider2D& b) {
    Pair& p = pairs_[Key(a, b)];
    if (!p.a) {
        bool aFirst = a.id_ < b.id_;
        p.a = aFirst ? &a : &b;
        p.b = aFirst ? &b : &a;
    }
    return p;
}

void TriggerPairs::Begin(Collider2D& a, Collider2D& b) {
    Pair& p = Get(a, b);
    p.touching = true;
    ++p.gen;
    // A pair entered by a swept pass that now really overlaps just carries on with stays.
    if (!p.entered) events_.push_back({Kind::Enter, &p, p.gen, p.a, p.b});
}

void TriggerPairs::End(Collider2D& a, Collider2D& b, bool inStep) {
    auto it = pairs_.find(Key(a, b));
    if (it == pairs_.end()) return;
    Pair& p = it->second;
    bool enterPending = p.touching && !p.entered;
    p.touching = false;
    if (inStep && enterPending) {
        // Touched and left between two deliveries: the enter stands, the exit follows next step.
        if (!p.swept) sweptOpen_.push_back(it->first);
        p.swept = true;
        return;
    }
    ++p.gen;
    // An enter still waiting in the queue is dropped by the new generation; no exit for it.
    if (p.entered) RaiseExit(p);
}

void TriggerPairs::RaiseExit(Pair& p) {
    p.entered = false;
    events_.push_back({Kind::Exit, &p, p.gen, p.a, p.b, p.a->object().activeInHierarchy(),
                       p.b->object().activeInHierarchy()});
}

void TriggerPairs::SweptPass(Collider2D& a, Collider2D& b) {
    Pair& p = Get(a, b);
    ++p.gen;
    events_.push_back({Kind::Enter, &p, p.gen, p.a, p.b});
    if (!p.swept) sweptOpen_.push_back(Key(a, b));
    p.swept = true;
}

bool TriggerPairs::Engaged(const Collider2D& a, const Collider2D& b) const {
    // Any pair known since the last delivery: touching, entered, just ended or already passed.
    return pairs_.count(Key(a, b)) > 0;
}

void TriggerPairs::CloseSweptPasses() {
    std::vector<uint64_t> open;
    open.swap(sweptOpen_);
    for (uint64_t key : open) {
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !it->second.swept) continue;
        Pair& p = it->second;
        p.swept = false;
        if (p.entered && !p.touching) {
            ++p.gen;
            RaiseExit(p);
        }
    }
}

bool TriggerPairs::StillValid(const Event& e) const {
    if (!e.a) return false;  // forgotten
    if (e.kind == Kind::Exit) return true;
    const Pair& p = *e.pair;
    return p.gen == e.gen && p.entered && (p.touching || p.swept) && Live(*p.a) && Live(*p.b);
}

void TriggerPairs::DeliverOne(const Event& e) {
    if (!e.a || !e.b) return;
    if (e.kind == Kind::Enter) {
        Pair& p = *e.pair;
        if (p.gen != e.gen || p.entered || !(p.touching || p.swept) || !Live(*p.a) || !Live(*p.b)) return;
        p.entered = true;
    } else if (!StillValid(e)) {
        return;
    }
    // Each side hears about the other; a handler may disable or deactivate either one, and
    // whatever of this event is still to come is then dropped (an exit always goes out).
    struct Side {
        Collider2D* self;
        Collider2D* other;
        bool hears;
    };
    for (const Side& side : {Side{e.a, e.b, e.aHears}, Side{e.b, e.a, e.bHears}}) {
        if (!side.hears) continue;
        Object& self = side.self->object();
        Collider2D& other = *side.other;
        if (!StillValid(e)) return;
        size_t n = self.components().size();
        for (size_t i = 0; i < n && i < self.components().size(); ++i) {
            Component* c = self.components()[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (i > 0 && !StillValid(e)) return;
            switch (e.kind) {
                case Kind::Enter: c->OnTriggerEnter2D(other); break;
                case Kind::Stay: c->OnTriggerStay2D(other); break;
                case Kind::Exit: c->OnTriggerExit2D(other); break;
            }
        }
    }
}

void TriggerPairs::Pump() {
    for (int pass = 0; pass < kMaxPasses && !events_.empty(); ++pass) {
        batch_.swap(events_);
        for (size_t i = 0; i < batch_.size(); ++i) DeliverOne(batch_[i]);
        batch_.clear();
    }
}

void TriggerPairs::Deliver() {
    if (delivering_) return;
    delivering_ = true;
    // Stays go to pairs that were entered before this step's events: the step of an enter has
    // no stay of its own.
    stays_.clear();
    for (auto& entry : pairs_)
        if (Pair& p = entry.second; p.touching && p.entered) stays_.push_back({Kind::Stay, &p, p.gen, p.a, p.b});
    Pump();
    for (size_t i = 0; i < stays_.size(); ++i) DeliverOne(stays_[i]);
    stays_.clear();
    Pump();
    delivering_ = false;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair& p = it->second;
        if (!p.touching && !p.entered && !p.swept) it = pairs_.erase(it);
        else ++it;
    }
}

void TriggerPairs::Forget(const Collider2D& c) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.a == &c || it->second.b == &c) it = pairs_.erase(it);
        else ++it;
    }
    for (auto* list : {&events_, &batch_, &stays_})
        for (Event& e : *list)
            if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
}

void TriggerPairs::Clear() {
    pairs_.clear();
    events_.clear();
    batch_.clear();
    stays_.clear();
    sweptOpen_.clear();
}

}  // namespace mw
