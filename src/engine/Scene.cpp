#include "engine/Scene.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace mw {

namespace {
// Clocks in double seconds; a small tolerance keeps a wait of n frames from ending a frame late
// when the frame times do not add up exactly.
constexpr double kClockTolerance = 1e-7;
}  // namespace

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
    purgeNeeded_ = true;
}

void Scene::Purge() {
    if (!purgeNeeded_) return;
    purgeNeeded_ = false;
    auto gone = [](const Component* c) { return !c || c->destroyed_; };
    std::erase_if(ordered_, gone);
    std::erase_if(added_, gone);
    std::erase_if(pendingStart_, gone);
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
    std::stable_sort(ordered_.begin() + mid, ordered_.end(), before);
    std::inplace_merge(ordered_.begin(), ordered_.begin() + mid, ordered_.end(), before);
}

void Scene::DestroyPending() {
    // DestroyNow takes what it frees off this list, so a child queued with its parent is never
    // read after the parent took it along.
    while (!pendingDestroy_.empty()) {
        Object* o = pendingDestroy_.back();
        pendingDestroy_.pop_back();
        DestroyNow(o);
    }
    Purge();
}

void Scene::DestroyNow(Object* root) {
    // Children go with their parent; the whole subtree is deactivated before anything is freed.
    std::vector<Object*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (auto* ch : subtree[i]->transform.children()) subtree.push_back(&ch->object());
    for (Object* o : subtree)
        if (o->destroyQueued_)
            pendingDestroy_.erase(std::remove(pendingDestroy_.begin(), pendingDestroy_.end(), o), pendingDestroy_.end());
    for (Object* o : subtree) {
        o->EndSequences();
        o->EndWatches(true);
        Tween::CancelAll(*o);
    }
    // As with a deactivation, the object reads as inactive while its components hear OnDisable.
    for (Object* o : subtree) o->activeInHierarchy_ = false;
    for (Object* o : subtree) {
        if (o->constructed_)
            for (auto& c : o->components_)
                if (c->liveNow_ && !c->destroyed_) {
                    c->liveNow_ = false;
                    c->OnDisable();
                }
        o->destroyed_ = true;
    }
    for (Object* o : subtree)
        for (auto& c : o->components_) {
            if (c->awoken_) c->OnDestroy();
            Unregister(c.get());
        }
    root->transform.Detach();
    RemoveRoot(root);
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
        if (all || !r->persistent_) doomed.push_back(r);
    for (Object* r : doomed) DestroyNow(r);
    Purge();
    pendingDestroy_.clear();
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(),
                                    [](const auto& s) { return s->cancelled && !s->handle; }),
                     sequences_.end());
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
        std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
            int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
            if (oa != ob) return oa < ob;
            return a->seq_ < b->seq_;
        });
        for (size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (!c || c->destroyed_ || c->started_ || !c->liveNow_) continue;
            c->started_ = true;
            c->Start();
            // A start may destroy components of this batch.
            for (size_t j = i + 1; j < batch.size(); ++j)
                if (batch[j] && batch[j]->destroyed_) batch[j] = nullptr;
        }
    }
    MergeAdded();
}

void Scene::RunFixedUpdates() {
    MergeAdded();
    size_t n = ordered_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = ordered_[i];
        if (c && c->liveNow_ && c->started_) c->FixedUpdate();
    }
}

void Scene::RunUpdates() {
    MergeAdded();
    size_t n = ordered_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = ordered_[i];
        if (c && c->liveNow_ && c->started_) c->Update();
    }
}

void Scene::RunWatches() {
    size_t n = watches_.size();
    for (size_t i = 0; i < n; ++i) {
        auto w = watches_[i];  // keep it alive while its handler runs
        if (!w->disposed) w->Check();
    }
    watches_.erase(std::remove_if(watches_.begin(), watches_.end(), [](const auto& w) { return w->disposed; }),
                   watches_.end());
}

SequenceRef Scene::Start(Object& owner, Sequence seq) {
    Sequence::Handle h = seq.Release();
    if (!h) return {};
    if (!owner.activeInHierarchy() || owner.destroyed()) {
        Log::Write("sequence not started: object '" + owner.name + "' is inactive");
        h.destroy();
        return {};
    }
    auto state = std::make_shared<SequenceState>();
    state->handle = h;
    state->owner = &owner;
    h.promise().state = state;
    // Drop finished entries so a long-lived owner's list stays short.
    auto& mine = owner.sequences_;
    if (mine.size() >= 8)
        mine.erase(std::remove_if(mine.begin(), mine.end(), [](const auto& s) { return s->done || s->cancelled; }),
                   mine.end());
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
}

void Scene::RunSequences() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        auto s = sequences_[i];
        if (!s->handle) continue;
        if (s->cancelled) {
            if (!s->running) {
                s->handle.destroy();
                s->handle = nullptr;
            }
            continue;
        }
        if (s->running || Time::frameCount < s->minFrame) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::None:
            case WaitKind::Frame: ready = true; break;
            case WaitKind::Scaled: ready = Time::time + kClockTolerance >= s->until; break;
            case WaitKind::Unscaled: ready = Time::unscaledTime + kClockTolerance >= s->until; break;
            case WaitKind::Until: ready = !s->condition || s->condition(); break;
            case WaitKind::Sequence:
                ready = !s->awaited || s->awaited->done || s->awaited->cancelled;
                break;
        }
        // The condition may have ended this very sequence.
        if (ready && !s->cancelled && s->handle) ResumeSequence(*s);
    }
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const auto& s) { return !s->handle; }),
                     sequences_.end());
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
    for (size_t i = 0; i < n; ++i) {
        Component* c = ordered_[i];
        if (c && c->liveNow_) c->OnApplicationPause(paused);
    }
}

}  // namespace mw
