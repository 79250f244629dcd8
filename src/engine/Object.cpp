/*
 * Carries objects and components through activation, reparenting and destruction requests, keeping
 * the scene's bookkeeping in step. An object's effective state is its own flag combined with its
 * parent's, and a change to it runs the component callbacks before passing down to the children.
 * liveNow_ marks a component as enabled and is set before Sync and the callback, so code
 * re-entering from a callback sees the new state. Because callbacks can change the state being
 * walked, the flags are read again after them.
 */
#include "engine/Object.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"

namespace mw {

Object::Object(Scene& scene, uint64_t id, std::string n) : name(std::move(n)), scene_(&scene), id_(id) {}

Object::~Object() = default;

// The back pointers and the active flag are filled in before Register and Awake, so both see a
// connected component. On an inactive object the component is only registered, and Awake waits for
// RefreshActive.
void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    raw->transform_ = &transform;
    raw->objectActive_ = activeInHierarchy_;
    components_.push_back(std::move(c));
    scene_->Register(raw);
    if (!constructed_ || !activeInHierarchy_) return;
    raw->awoken_ = true;
    raw->Awake();
    // Awake may have disabled the component, switched the object off, or already gone live through
    // SetEnabled. Without the liveNow_ test OnEnable could run twice.
    if (raw->enabled_ && activeInHierarchy_ && !raw->destroyed_ && !raw->liveNow_) {
        raw->liveNow_ = true;
        scene_->Sync(*raw);
        raw->OnEnable();
        if (!raw->started_) scene_->QueueStart(raw);
    }
}

void Object::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    Transform* p = transform.parent();
    // A root counts as having an active parent. Under an inactive parent, SetActive(true) changes
    // only activeSelf_ and runs no callbacks.
    RefreshActive(p ? p->object().activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!now) ++deactivations;
    for (auto& c : components_) c->objectActive_ = now;
    if (constructed_) {
        // Components added by a callback lie beyond n and were already handled by Attach. Indexing
        // stays valid when that push reallocates the vector. If a callback flips the object, the
        // nested call has dealt with the components, so this loop stops.
        size_t n = components_.size();
        for (size_t i = 0; i < n && activeInHierarchy_ == now; ++i) {
            Component* c = components_[i].get();
            if (c->destroyed_) continue;
            if (now) {
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_ && !c->liveNow_ && activeInHierarchy_) {
                    c->liveNow_ = true;
                    scene_->Sync(*c);
                    c->OnEnable();
                    if (!c->started_) scene_->QueueStart(c);
                }
            } else if (c->liveNow_) {
                c->liveNow_ = false;
                scene_->Sync(*c);
                c->OnDisable();
            }
        }
        if (!now) {
            EndSequences();
            EndWatches(false);
        }
    }
    // A callback above may have flipped this object again; children follow what holds now.
    bool childState = activeInHierarchy_;
    auto kids = transform.children();
    for (Transform* ch : kids) ch->object().RefreshActive(childState);
}

void Object::AfterReparent() {
    Transform* p = transform.parent();
    if (p) scene_->RemoveRoot(this);
    else scene_->AddRoot(this);
    // Moving an active object under an inactive parent therefore disables its components at once.
    RefreshActive(p ? p->object().activeInHierarchy_ : true);
}

int Object::RootIndex() const {
    const auto& r = scene_->roots_;
    // An object missing from the root list yields the list's size, not -1.
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void Object::MoveRoot(bool toEnd) {
    // Removing first keeps the object in the list only once.
    scene_->RemoveRoot(this);
    auto& r = scene_->roots_;
    if (toEnd) r.push_back(this);
    else r.insert(r.begin(), this);
}

SequenceRef Object::StartSequence(Sequence seq) { return scene_->Start(*this, std::move(seq)); }

void Object::StopAllSequences() { EndSequences(); }

void Object::EndSequences() {
    std::erase_if(bound_, [](const std::shared_ptr<ObjectBound>& b) {
        if (b->boundKind != ObjectBound::Kind::Sequence) return false;
        // Dropping the pointer alone would not stop a sequence that is also held elsewhere; the
        // flag tells the other holders.
        static_cast<SequenceState&>(*b).cancelled = true;
        return true;
    });
}

void Object::EndWatches(bool includeUntilDestroyed) {
    std::erase_if(bound_, [&](const std::shared_ptr<ObjectBound>& b) {
        if (b->boundKind != ObjectBound::Kind::Watch) return false;
        auto& w = static_cast<WatchBase&>(*b);
        // Watches disposed of earlier are swept out here, whichever kind is being ended.
        if (w.disposed) return true;
        if (w.untilDestroyed && !includeUntilDestroyed) return false;
        w.Dispose();
        return true;
    });
}

void Object::DontDestroyOnLoad() {
    if (transform.parent()) {
        Log::Warn("DontDestroyOnLoad: only root objects can be kept; '" + name + "' has a parent");
        return;
    }
    std::vector<Object*> stack{this};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // Marks the subtree as it stands now; a child attached later is not marked by this call.
        o->persistent_ = true;
        for (auto* ch : o->transform.children()) stack.push_back(&ch->object());
    }
}

void Object::Destroy() {
    if (destroyed_ || destroyQueued_) return;
    // Guards against queueing the object twice. destroyed_ stays false here, so the object keeps
    // working until the scene empties the queue.
    destroyQueued_ = true;
    scene_->pendingDestroy_.push_back(this);
}

// --- Component ---

void Component::Update() {
    // Reaching this base body means there is no per-frame work to do, and Sync lets the scene take
    // note. An override that calls it sets the flag too.
    noUpdate_ = true;
    if (object_) object_->scene_->Sync(*this);
}

void Component::FixedUpdate() {
    noFixedUpdate_ = true;
    if (object_) object_->scene_->Sync(*this);
}

void Component::LateUpdate() {
    noLateUpdate_ = true;
    if (object_) object_->scene_->Sync(*this);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_ || !object_->constructed_ || !object_->activeInHierarchy_ || destroyed_) return;
    if (on && !liveNow_) {
        // Still possible on an active object: during RefreshActive, one component's callback may
        // enable a later one that the loop has not reached.
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        liveNow_ = true;
        object_->scene_->Sync(*this);
        OnEnable();
        if (!started_) object_->scene_->QueueStart(this);
    } else if (!on && liveNow_) {
        liveNow_ = false;
        object_->scene_->Sync(*this);
        OnDisable();
    }
}

SequenceRef Component::StartSequence(Sequence seq) { return object_->StartSequence(std::move(seq)); }
void Component::StopAllSequences() { object_->StopAllSequences(); }

void RegisterWatch(Object& owner, std::shared_ptr<WatchBase> w) {
    w->owner = &owner;
    if (!owner.activeInHierarchy() && !w->untilDestroyed) {
        // A watch on an inactive object would end at once.
        w->Dispose();
        return;
    }
    // The owner's list lets deactivation end the watch, while the scene's list holds the same
    // shared watch.
    owner.bound_.push_back(w);
    owner.scene_->watches_.push_back(std::move(w));
}

}  // namespace mw
