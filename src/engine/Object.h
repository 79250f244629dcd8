// A scene object: a node of the hierarchy with a transform, a tag, a layer and components.
//
// Contract: the live scene owns every object (CreateObject returns a reference, never ownership);
// an object owns its components, its timed sequences and its watches. An Object* or component
// pointer stays valid until the object is destroyed, which happens at the start of a frame: after
// Destroy() (the next frame) or when a scene change discards it (unless DontDestroyOnLoad made it
// persistent). Deactivating ends the object's sequences and its activation watches and counts as
// giving a pooled object back; it frees nothing. Hold pointers across frames only to objects of
// the same scene or to persistent ones; statics that point into a scene are cleared with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/ObjectBound.h"
#include "engine/Tag.h"
#include "engine/Transform.h"

namespace mw {

class Scene;
class Sequence;
class SequenceRef;
struct SequenceState;
class WatchBase;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    Tag tag;
    int layer = 0;
    Transform transform{*this};

    uint64_t id() const { return id_; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Counts every time an object goes inactive in the hierarchy (or is destroyed): a pool that saw
    // its first copies in use can skip them again while this has not moved.
    static inline uint64_t deactivations = 0;
    void SetActive(bool on);
    bool persistent() const { return persistent_; }
    bool destroyed() const { return destroyed_; }

    template <class T, class... Args>
    T& Add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        if constexpr (std::is_base_of_v<Singleton<T>, T>) static_cast<Singleton<T>&>(ref).Claim(&ref);
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = Get<T>()) return t;
        for (auto* ch : transform.children())
            if (auto* t = ch->object().GetInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : transform.children()) ch->object().GetAllInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetInParent() const {
        for (const Object* o = this; o; o = o->transform.parent() ? &o->transform.parent()->object() : nullptr)
            if (auto* t = o->Get<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Timed sequences owned by this object; deactivating it ends them.
    SequenceRef StartSequence(Sequence seq);
    void StopAllSequences();

    // Value-changed watch: each frame `get` is read and `changed` runs when it differs from the
    // last value seen (the first read counts as a change). Ends when the object deactivates,
    // unless untilDestroyed, then it lives as long as the object.
    // `get` is called as T(), `changed` as void(const T&).
    template <class T, class Getter, class OnChange>
    std::shared_ptr<WatchBase> Watch(Getter get, OnChange changed, bool untilDestroyed = false);

    // Keeps this root object (and its children) alive across scene loads.
    void DontDestroyOnLoad();
    // Destroys the object at the start of the next frame.
    void Destroy();

    Scene& scene() const { return *scene_; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend void RegisterWatch(Object& owner, std::shared_ptr<WatchBase> w);
    Object(Scene& scene, uint64_t id, std::string name);

    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void AfterReparent();
    int RootIndex() const;
    void MoveRoot(bool toEnd);
    void EndSequences();
    void EndWatches(bool includeUntilDestroyed);

    Scene* scene_;
    uint64_t id_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::shared_ptr<ObjectBound>> bound_;  // its sequences and watches
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool constructed_ = false;  // false while a builder is still making it
    bool persistent_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
};

}  // namespace mw

#include "engine/Watch.h"
