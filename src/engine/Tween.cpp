/*
 * Runs timed changes of position or of a plain number from one shared list. The starting calls
 * read the start value and append an Item; RunAll then advances each live one, eases its progress
 * and lets ApplyAt write the result. Cancelling only marks an item dead, and RunAll removes the
 * marked ones at its end. Handles carry an id rather than a pointer, because the list moves its
 * items as it grows and shrinks.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <vector>

#include "engine/Object.h"
#include "engine/Time.h"

namespace mw {

namespace {
enum class Kind { MoveX, MoveY, Move, MoveLocal, Value };

// The target is not owned and ApplyAt dereferences it for every kind, so it must stay alive while
// its tween is live. A Value tween uses only the x of `from` and `to`.
struct Item {
    uint64_t id;
    Object* target;
    Kind kind;
    Vec3 from, to;
    float seconds, elapsed = 0;
    Ease ease;
    bool unscaled;
    bool dead = false;
    std::function<void(float)> apply;
    std::function<void()> done;
};

std::vector<Item>& Items() {
    static std::vector<Item> items;
    return items;
}
// Starts at 1, so a default Handle with id 0 matches no tween.
uint64_t g_nextId = 1;

Tween::Handle Add(Object& o, Kind k, Vec3 from, Vec3 to, float seconds, Ease e, bool unscaled,
                  std::function<void(float)> apply = nullptr) {
    Item it{g_nextId++, &o, k, from, to, seconds, 0.f, e, unscaled, false, std::move(apply), nullptr};
    Items().push_back(std::move(it));
    return {Items().back().id};
}

// Dead items count as absent, so a handle to an ended tween does nothing. The pointer holds only
// until the list next changes.
Item* FindItem(uint64_t id) {
    for (auto& it : Items())
        if (it.id == id && !it.dead) return &it;
    return nullptr;
}

void ApplyAt(Item& it, float k) {
    Transform& t = it.target->transform;
    switch (it.kind) {
        case Kind::MoveX: {
            // Reads the position afresh and replaces x alone, so a MoveY tween on the same object
            // can run alongside.
            Vec3 p = t.position();
            p.x = Lerp(it.from.x, it.to.x, k);
            t.SetPosition(p);
            break;
        }
        case Kind::MoveY: {
            Vec3 p = t.position();
            p.y = Lerp(it.from.y, it.to.y, k);
            t.SetPosition(p);
            break;
        }
        case Kind::Move: t.SetPosition(Lerp(it.from, it.to, k)); break;
        case Kind::MoveLocal: t.localPosition = Lerp(it.from, it.to, k); break;
        case Kind::Value:
            if (it.apply) it.apply(Lerp(it.from.x, it.to.x, k));
            break;
    }
}
}  // namespace

bool Tween::Handle::running() const { return FindItem(id) != nullptr; }

void Tween::Handle::Cancel() const {
    // Erasing here would shift the items under RunAll when a callback cancels a tween.
    if (Item* it = FindItem(id)) it->dead = true;
}

Tween::Handle Tween::MoveXBy(Object& o, float dx, float seconds, Ease ease, bool unscaled) {
    Vec3 p = o.transform.position();
    return Add(o, Kind::MoveX, p, p + Vec3{dx, 0, 0}, seconds, ease, unscaled);
}

Tween::Handle Tween::MoveYBy(Object& o, float dy, float seconds, Ease ease, bool unscaled) {
    Vec3 p = o.transform.position();
    return Add(o, Kind::MoveY, p, p + Vec3{0, dy, 0}, seconds, ease, unscaled);
}

Tween::Handle Tween::MoveTo(Object& o, Vec3 world, float seconds, Ease ease, bool unscaled) {
    return Add(o, Kind::Move, o.transform.position(), world, seconds, ease, unscaled);
}

Tween::Handle Tween::MoveLocalTo(Object& o, Vec3 local, float seconds, Ease ease, bool unscaled) {
    return Add(o, Kind::MoveLocal, o.transform.localPosition, local, seconds, ease, unscaled);
}

Tween::Handle Tween::Value(Object& owner, float from, float to, float seconds, Ease ease,
                           std::function<void(float)> apply, bool unscaled) {
    return Add(owner, Kind::Value, {from, 0, 0}, {to, 0, 0}, seconds, ease, unscaled, std::move(apply));
}

void Tween::OnComplete(Handle h, std::function<void()> done) {
    // Replaces an earlier handler; a tween that has already ended drops the new one uncalled.
    if (Item* it = FindItem(h.id)) it->done = std::move(done);
}

void Tween::RunAll() {
    auto& items = Items();
    // Tweens added by callbacks lie beyond `n` and first advance in the next run.
    size_t n = items.size();
    std::vector<std::function<void()>> finished;
    for (size_t i = 0; i < n; ++i) {
        Item& it = items[i];
        if (it.dead) continue;
        float dt = it.unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
        it.elapsed += dt;
        // A duration of zero or less completes at once. With 0.5 seconds and 0.6 elapsed, t is
        // 1.2, which is clamped to 1 for easing so the last step doesn't overshoot in time.
        float t = it.seconds > 0 ? it.elapsed / it.seconds : 1.f;
        // Index, not reference: an apply callback may start new tweens and grow the list.
        ApplyAt(items[i], Evaluate(items[i].ease, std::min(t, 1.f)));
        if (t >= 1.f) {
            items[i].dead = true;
            if (items[i].done) finished.push_back(std::move(items[i].done));
        }
    }
    items.erase(std::remove_if(items.begin(), items.end(), [](const Item& it) { return it.dead; }), items.end());
    // Handlers run after the loop and the removal, so they may start or clear tweens freely, and
    // their own tween no longer counts as running.
    for (auto& f : finished) f();
}

void Tween::CancelAll(Object& o) {
    for (auto& it : Items())
        if (it.target == &o) it.dead = true;
}

void Tween::Clear() { Items().clear(); }

size_t Tween::count() {
    size_t n = 0;
    // Cancelled items stay in the list until the next RunAll, so its size would be too high.
    for (auto& it : Items())
        if (!it.dead) ++n;
    return n;
}

}  // namespace mw
