#include "engine/Scene.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace mw {

namespace {
// Clocks in double seconds; a small tolerance keeps a wait of n frames from ending a frame late
// when the frame times do not add up exactly.
constexpr double kClockTolerance = 1e-7;

}  // namespace

// Components by execution order, then creation order. Each key is read once, not at every
// comparison: the virtual call and the pointer hop made large batches (a burst of new objects)
// cost more than their length.
void Scene::SortByRunOrder(std::vector<Component*>::iterator first, std::vector<Component*>::iterator last) {
    struct Keyed {
        int order;
        uint64_t seq;
        Component* c;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(last - first));
    for (auto it = first; it != last; ++it) keyed.push_back({(*it)->ExecutionOrder(), (*it)->seq_, *it});
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
    for (const Keyed& k : keyed) *first++ = k.c;
}

Scene& Scene::Live() {
    static Scene scene;
    return scene;
}

Object& Scene::Create(std::string name, Object* parent) {
    auto obj = std::unique_ptr<Object>(new Object(*this, nextObjectId_++, std::move(name)));
    Object* o = obj.get();
    objects_.push_back(std::move(obj));
    if (parent) {
        o->transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&o->transform);
        o->activeInHierarchy_ = parent->activeInHierarchy_;
        o->persistent_ = parent->persistent_;
    } else {
        roots_.push_back(o);
    }
    if (building()) unconstructed_.push_back(o);
    else o->constructed_ = true;
    return *o;
}

Object& Scene::Instantiate(const Template& t, Object* parent) {
    BuildScope scope;
    return t(parent);
}

void Scene::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Creation callbacks run in creation order once the whole build is in place.
    std::vector<Object*> made;
    made.swap(unconstructed_);
    for (Object* o : made) o->constructed_ = true;
    for (Object* o : made) Construct(o);
}

void Scene::Construct(Object* o) {
    if (o->destroyed_ || !o->activeInHierarchy_) return;
    size_t n = o->components_.size();
    for (size_t i = 0; i < n && o->activeInHierarchy_; ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->liveNow_ && o->activeInHierarchy_) {
            c->liveNow_ = true;
            Sync(*c);
            c->OnEnable();
            if (!c->started_) QueueStart(c);
        }
    }
}

void Scene::Register(Component* c) {
    c->seq_ = nextComponentSeq_++;
    added_.push_back(c);
}

void Scene::Unregister(Component* c) {
    // Taken off the lists in one pass by Purge, not one scan per component.
    c->destroyed_ = true;
    Sync(*c);
    purgeNeeded_ = true;
}

uint8_t Scene::FlagsOf(const Component& c) {
    if (c.destroyed_) return kGone;
    if (!c.liveNow_) return 0;
    uint8_t f = kLive;
    if (c.started_ && !c.noUpdate_) f |= kRunUpdate;
    if (c.started_ && !c.noFixedUpdate_) f |= kRunFixed;
    if (c.started_ && !c.noLateUpdate_) f |= kRunLate;
    return f;
}

void Scene::Purge() {
    if (!purgeNeeded_) return;
    purgeNeeded_ = false;
    DropDestroyedLinks();
    auto gone = [](const Component* c) { return !c || c->destroyed_; };
    // The flags say which entries are gone; only the entries that move are touched.
    size_t out = 0;
    for (size_t i = 0; i < ordered_.size(); ++i) {
        if (flags_[i] & kGone) continue;
        if (out != i) {
            ordered_[out] = ordered_[i];
            flags_[out] = flags_[i];
            ordered_[out]->index_ = static_cast<uint32_t>(out);
        }
        ++out;
    }
    ordered_.resize(out);
    flags_.resize(out);
    std::erase_if(added_, gone);
    std::erase_if(pendingStart_, gone);
    if (startBatch_) std::replace_if(startBatch_->begin(), startBatch_->end(), gone, nullptr);
    std::erase_if(unconstructed_, [](const Object* o) { return o->destroyed_; });
    auto live = std::stable_partition(objects_.begin(), objects_.end(),
                                      [](const std::unique_ptr<Object>& o) { return !o->destroyed_; });
    std::vector<std::unique_ptr<Object>> deadObjects(std::make_move_iterator(live), std::make_move_iterator(objects_.end()));
    objects_.erase(live, objects_.end());
    // Components go before their objects, so a destructor may still look at its object.
    deadComponents_.clear();
    deadObjects.clear();
}

void Scene::RemoveRoot(Object* o) { roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end()); }

void Scene::MergeAdded() {
    if (added_.empty()) return;
    auto before = [](const Component* a, const Component* b) {
        int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
        if (oa != ob) return oa < ob;
        return a->seq_ < b->seq_;
    };
    // The list stays sorted: sort what came in and merge it, rather than sorting everything.
    auto mid = static_cast<std::ptrdiff_t>(ordered_.size());
    for (Component* c : added_)
        if (c && !c->destroyed_) ordered_.push_back(c);
    added_.clear();
    if (ordered_.begin() + mid == ordered_.end()) return;
    SortByRunOrder(ordered_.begin() + mid, ordered_.end());
    // Only entries from where the first newcomer lands onwards change place.
    auto first = std::upper_bound(ordered_.begin(), ordered_.begin() + mid, ordered_[mid], before);
    std::inplace_merge(ordered_.begin(), ordered_.begin() + mid, ordered_.end(), before);
    flags_.resize(ordered_.size());
    for (size_t i = static_cast<size_t>(first - ordered_.begin()); i < ordered_.size(); ++i) {
        Component* c = ordered_[i];
        c->index_ = static_cast<uint32_t>(i);
        flags_[i] = FlagsOf(*c);
    }
}

void Scene::DestroyPending() {
    // A child queued with its parent went with it: it reads as destroyed and is passed over. The
    // objects stay allocated until the purge, which also drops what is left of this list.
    while (!pendingDestroy_.empty()) {
        Object* o = pendingDestroy_.back();
        pendingDestroy_.pop_back();
        if (!o->destroyed_) DestroyNow(o);
    }
    Purge();
}

void Scene::DropDestroyedLinks() {
    // Roots and the children lists of surviving parents lose their destroyed entries in one pass
    // each, rather than one search per destroyed object.
    if (rootsStale_) {
        rootsStale_ = false;
        std::erase_if(roots_, [](const Object* o) { return o->destroyed_; });
    }
    for (Transform* parent : staleParents_) {
        parent->childrenStale_ = false;
        if (parent->object().destroyed_) continue;
        std::erase_if(parent->children_, [](const Transform* t) { return t->object().destroyed_; });
    }
    staleParents_.clear();
    std::erase_if(pendingDestroy_, [](const Object* o) { return o->destroyed_; });
}

void Scene::DestroyNow(Object* root) {
    // Children go with their parent; the whole subtree is deactivated before anything is freed.
    purgeNeeded_ = true;  // frees the objects and drops their links, components or not
    // A child destroyed earlier in the same pass may still be listed under its parent: it is not
    // taken twice.
    std::vector<Object*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->transform.children())
            if (!ch->object().destroyed_) subtree.push_back(&ch->object());
    for (Object* o : subtree) {
        o->EndSequences();
        o->EndWatches(true);
        Tween::CancelAll(*o);
    }
    // As with a deactivation, the object reads as inactive while its components hear OnDisable.
    for (Object* o : subtree) {
        if (o->activeInHierarchy_) ++Object::deactivations;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_) c->objectActive_ = false;
    }
    for (Object* o : subtree) {
        if (o->constructed_)
            for (auto& c : o->components_)
                if (c->liveNow_ && !c->destroyed_) {
                    c->liveNow_ = false;
                    Sync(*c);
                    c->OnDisable();
                }
        o->destroyed_ = true;
    }
    for (Object* o : subtree)
        for (auto& c : o->components_) {
            if (c->awoken_) c->OnDestroy();
            Unregister(c.get());
        }
    // It leaves its parent's children (or the roots) when the pass ends, in DropDestroyedLinks.
    if (Transform* parent = root->transform.parent_) {
        if (!parent->childrenStale_) {
            parent->childrenStale_ = true;
            staleParents_.push_back(parent);
        }
        root->transform.parent_ = nullptr;
    } else {
        rootsStale_ = true;
    }
    // Children's components are freed before their parents' (in Purge).
    std::vector<Object*> reversed(subtree.rbegin(), subtree.rend());
    for (Object* o : reversed) {
        o->transform.children_.clear();
        for (auto& c : o->components_) deadComponents_.push_back(std::move(c));
        o->components_.clear();
    }
}

void Scene::Clear(bool all) {
    // Sequences first: their frames may refer to the objects about to go.
    for (auto& s : sequences_) {
        if (all || !s->owner || !s->owner->persistent_) {
            s->cancelled = true;
            if (s->handle && !s->running) {
                s->handle.destroy();
                s->handle = nullptr;
            }
        }
    }
    std::vector<Object*> doomed;
    for (Object* r : roots_)
        if (!r->destroyed_ && (all || !r->persistent_)) doomed.push_back(r);
    for (Object* r : doomed) DestroyNow(r);
    Purge();
    pendingDestroy_.clear();
    // A sequence or a watch handler may get here: their passes then drop the ended ones themselves.
    if (!steppingSequences_)
        sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                        [](const auto& s) { return s->cancelled && !s->handle; }),
                         sequences_.end());
    if (!checkingWatches_)
        watches_.erase(std::remove_if(watches_.begin(), watches_.end(), [](const auto& w) { return w->disposed; }),
                       watches_.end());
    MergeAdded();
    if (all) {
        nextObjectId_ = 1;
    }
}

void Scene::RunStarts() {
    MergeAdded();
    // Starts may make and activate more objects; those start in the same pass.
    while (!pendingStart_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
        SortByRunOrder(batch.begin(), batch.end());
        // A start may destroy components of this batch: they read as destroyed until the next
        // purge, and a purge during the batch (a scene cleared by a start) empties the slots of
        // what it frees. So one look per entry is enough, however large the batch.
        std::vector<Component*>* outer = startBatch_;
        startBatch_ = &batch;
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (!c || c->destroyed_ || c->started_ || !c->liveNow_) continue;
            c->started_ = true;
            Sync(*c);
            c->Start();
        }
        startBatch_ = outer;
    }
    MergeAdded();
}

template <class Call>
void Scene::RunPass(uint8_t bit, Call call) {
    // Flags are scanned eight at a time. A callback may change flags further on, so the scan goes
    // on from each callback's own entry once it has returned; components listed during the pass
    // (still in added_) wait for the next one.
    const uint64_t mask = 0x0101010101010101ull * bit;
    auto nextFlagged = [&](size_t from, size_t end) {
        for (; from + 8 <= end; from += 8) {
            uint64_t word;
            std::memcpy(&word, flags_.data() + from, sizeof word);
            if (word &= mask) {
                int zeros = std::endian::native == std::endian::little ? std::countr_zero(word) : std::countl_zero(word);
                return from + static_cast<size_t>(zeros / 8);
            }
        }
        while (from < end && !(flags_[from] & bit)) ++from;
        return from;
    };
    const size_t n = ordered_.size();
    for (size_t i = 0;; ++i) {
        // A callback that clears the scene shortens the list under the pass.
        const size_t end = std::min(n, flags_.size());
        i = nextFlagged(i, end);
        if (i >= end) break;
        call(ordered_[i]);
    }
}

void Scene::RunFixedUpdates() {
    MergeAdded();
    RunPass(kRunFixed, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdates() {
    MergeAdded();
    RunPass(kRunUpdate, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdates() {
    MergeAdded();
    RunPass(kRunLate, [](Component* c) { c->LateUpdate(); });
}

namespace {
// Visits every entry there is when the pass begins and keeps those still wanted, in order. The
// list owns its entries and keeps each alive until the pass ends, so a visit may end entries, add
// new ones or clear the scene (`walking` tells the clear to leave the list to the pass); entries
// added meanwhile that are already unwanted go too.
template <class T, class Visit, class Wanted>
void WalkKeeping(std::vector<std::shared_ptr<T>>& list, bool& walking, Visit visit, Wanted wanted) {
    walking = true;
    size_t n = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        T* entry = list[i].get();
        visit(*entry);
        if (wanted(*entry)) {
            if (kept != i) std::swap(list[kept], list[i]);
            ++kept;
        }
    }
    walking = false;
    auto keptEnd = list.begin() + static_cast<std::ptrdiff_t>(kept);
    list.erase(keptEnd, list.begin() + static_cast<std::ptrdiff_t>(n));
    keptEnd = list.begin() + static_cast<std::ptrdiff_t>(kept);
    list.erase(std::remove_if(keptEnd, list.end(), [&](const auto& e) { return !wanted(*e); }), list.end());
}
}  // namespace

void Scene::RunWatches() {
    WalkKeeping(
        watches_, checkingWatches_,
        [](WatchBase& w) {
            if (!w.disposed) w.Check();
        },
        [](const WatchBase& w) { return !w.disposed; });
}

SequenceRef Scene::Start(Object& owner, Sequence seq) {
    Sequence::Handle h = seq.Release();
    if (!h) return {};
    if (!owner.activeInHierarchy() || owner.destroyed()) {
        Log::Warn("sequence not started: object '" + owner.name + "' is inactive");
        h.destroy();
        return {};
    }
    auto state = std::make_shared<SequenceState>();
    state->handle = h;
    state->owner = &owner;
    h.promise().state = state;
    // Drop finished entries so a long-lived owner's list stays short.
    auto& mine = owner.bound_;
    if (mine.size() >= 8)
        std::erase_if(mine, [](const std::shared_ptr<ObjectBound>& b) {
            if (b->boundKind != ObjectBound::Kind::Sequence) return false;
            const auto& s = static_cast<const SequenceState&>(*b);
            return s.done || s.cancelled;
        });
    mine.push_back(state);
    sequences_.push_back(state);
    ResumeSequence(*state);
    return SequenceRef{state};
}

void Scene::ResumeSequence(SequenceState& s) {
    s.running = true;
    s.wait = WaitKind::None;
    s.condition = nullptr;
    s.awaited.reset();
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) s.done = true;
    if (s.done || s.cancelled) {
        s.handle.destroy();
        s.handle = nullptr;
    }
    // A finished sequence leaves its owner's list at once (the scene's list still holds it here),
    // so a live object does not keep the state of every sequence it ever ran.
    if (s.done && !s.cancelled && s.owner) {
        auto& mine = s.owner->bound_;
        const ObjectBound* self = &s;
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i].get() == self) {
                mine[i] = std::move(mine.back());
                mine.pop_back();
                break;
            }
    }
}

void Scene::RunSequences() {
    // A running sequence is never dropped, not even by a scene clear; finished ones go after.
    WalkKeeping(
        sequences_, steppingSequences_, [this](SequenceState& s) { Step(s); },
        [](const SequenceState& s) { return static_cast<bool>(s.handle); });
}

void Scene::Step(SequenceState& s) {
    if (!s.handle) return;
    if (s.cancelled) {
        if (!s.running) {
            s.handle.destroy();
            s.handle = nullptr;
        }
        return;
    }
    if (s.running || Time::frameCount < s.minFrame) return;
    bool ready = false;
    switch (s.wait) {
        case WaitKind::None:
        case WaitKind::Frame: ready = true; break;
        case WaitKind::Scaled: ready = Time::time + kClockTolerance >= s.until; break;
        case WaitKind::Unscaled: ready = Time::unscaledTime + kClockTolerance >= s.until; break;
        case WaitKind::Until: ready = !s.condition || s.condition(); break;
        case WaitKind::Sequence: ready = !s.awaited || s.awaited->done || s.awaited->cancelled; break;
    }
    // The condition may have ended this very sequence.
    if (ready && !s.cancelled && s.handle) ResumeSequence(s);
}

size_t Scene::liveSequenceCount() const {
    size_t n = 0;
    for (auto& s : sequences_)
        if (s->handle && !s->cancelled) ++n;
    return n;
}

Object* Scene::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->tag == tag) out.push_back(o.get());
    return out;
}

Object* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyed_ && o->name == name) return o.get();
    return nullptr;
}

void Scene::NotifyApplicationPause(bool paused) {
    MergeAdded();
    size_t n = ordered_.size();
    for (size_t i = 0; i < n; ++i)
        if (flags_[i] & kLive) ordered_[i]->OnApplicationPause(paused);
}

}  // namespace mw
