// The live set of objects and the per-frame passes over their components, sequences and watches.
//
// Contract: there is one live scene; it owns its objects and frees them only at the start of a
// frame (never while a pass walks the lists), so a callback may create, activate, deactivate or
// destroy anything. Objects made inside a BuildScope get their creation callbacks together when the
// outermost scope closes. Find and FindWithTag look at live objects each call: look components up
// once when the scene is built and keep the pointer, not the search.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Sequence.h"

namespace mw {

// A template builds one object (with children and components) under `parent`, in the live scene.
using Template = std::function<Object&(Object* parent)>;

class Scene {
public:
    // The one live scene of the app.
    static Scene& Live();

    // Makes an object; inside a build scope its creation callbacks wait until the scope closes.
    Object& Create(std::string name, Object* parent = nullptr);
    // Copies a template: builds it, then delivers creation callbacks to what it built.
    Object& Instantiate(const Template& t, Object* parent = nullptr);

    // Builds run their creation callbacks together when the outermost scope closes.
    class BuildScope {
    public:
        BuildScope() { Live().BeginBuild(); }
        ~BuildScope() { Live().EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // The first active object with this tag, in creation order.
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    Object* Find(std::string_view name) const;
    const std::vector<Object*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // Frame passes, called by the runtime in the documented order.
    void DestroyPending();
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunLateUpdates();
    void RunWatches();
    void RunSequences();
    void NotifyApplicationPause(bool paused);

    // Discards every object (persistent ones too when `all`).
    void Clear(bool all);
    size_t liveSequenceCount() const;

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend void RegisterWatch(Object& owner, std::shared_ptr<WatchBase> w);
    Scene() = default;

    void Register(Component* c);
    void Unregister(Component* c);
    // Mirrors a component's state into its byte of `flags_`; call after changing liveNow_,
    // started_ or the no-update marks.
    void Sync(const Component& c) {
        if (c.index_ != Component::kUnlisted) flags_[c.index_] = FlagsOf(c);
    }
    static uint8_t FlagsOf(const Component& c);
    template <class Call>
    void RunPass(uint8_t bit, Call call);
    void QueueStart(Component* c) { pendingStart_.push_back(c); }
    void AddRoot(Object* o) { roots_.push_back(o); }
    void RemoveRoot(Object* o);
    void MergeAdded();
    static void SortByRunOrder(std::vector<Component*>::iterator first, std::vector<Component*>::iterator last);
    void Purge();
    void DropDestroyedLinks();
    void DestroyNow(Object* o);
    void Construct(Object* o);
    SequenceRef Start(Object& owner, Sequence seq);
    void ResumeSequence(SequenceState& s);
    // Resumes one sequence if its wait is over; frees the frame of an ended one.
    void Step(SequenceState& s);

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Object*> unconstructed_;
    std::vector<Component*> ordered_;  // by execution order, then creation order
    // One byte per entry of ordered_ (kLive, kRunUpdate, kRunFixed, kGone), so the passes scan
    // bytes instead of visiting every component.
    std::vector<uint8_t> flags_;
    static constexpr uint8_t kLive = 1, kRunUpdate = 2, kRunFixed = 4, kGone = 8, kRunLate = 16;
    std::vector<Component*> added_;
    std::vector<Component*> pendingStart_;
    std::vector<Component*>* startBatch_ = nullptr;  // the batch RunStarts is walking, if any
    std::vector<Object*> pendingDestroy_;
    std::vector<std::shared_ptr<SequenceState>> sequences_;
    std::vector<std::shared_ptr<WatchBase>> watches_;
    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentSeq_ = 1;
    int buildDepth_ = 0;
    std::vector<std::unique_ptr<Component>> deadComponents_;  // freed by Purge
    bool purgeNeeded_ = false;
    bool rootsStale_ = false;             // roots_ may still hold destroyed objects
    std::vector<Transform*> staleParents_;  // parents whose children_ may still hold destroyed ones
    bool checkingWatches_ = false;
    bool steppingSequences_ = false;
};

// Shorthands for the live scene.
inline Object& CreateObject(std::string name, Object* parent = nullptr) {
    return Scene::Live().Create(std::move(name), parent);
}
inline Object& Instantiate(const Template& t, Object* parent = nullptr) {
    return Scene::Live().Instantiate(t, parent);
}

}  // namespace mw
