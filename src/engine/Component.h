// Base of every behaviour attached to an object: the callbacks the frame loop delivers.
//
// Contract: a component belongs to one object for its whole life and dies with it. Awake runs as it
// is added (or when its build scope closes), Start before its first Update, by execution order;
// OnEnable/OnDisable follow the object's activation; OnDestroy runs once, before the memory goes.
// Callbacks come on the main thread only, in the order of the frame written in Runtime.h. A
// Singleton's `instance` is the latest one made and is cleared when that one is destroyed, so a
// static instance is never left pointing into a discarded scene.
#pragma once

#include <cstdint>

namespace mw {

class Object;
class Transform;
class Collider2D;
class Sequence;
class SequenceRef;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && objectActive_; }

    // Lower runs earlier, for first-frame and per-frame callbacks; pools use a low order.
    virtual int ExecutionOrder() const { return 0; }

    // Creation: once, when the object is first active after it has been built.
    virtual void Awake() {}
    // First frame: once, at the start of the first frame the component is live.
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // The base versions mark the component as having none, and the passes skip it from then on,
    // so an override must never call Component::Update or Component::FixedUpdate.
    virtual void Update();
    virtual void FixedUpdate();
    // After every component's per-frame callback and before the value-changed watches: where a
    // component looks at what this frame's callbacks changed (a watch of its own, with no watch
    // object). Same rule as Update: an override never calls Component::LateUpdate.
    virtual void LateUpdate();
    // Overlaps, delivered after each physics step; `other` is the collider touched.
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // Timed sequences run on this component's object.
    SequenceRef StartSequence(Sequence seq);
    void StopAllSequences();

protected:
    Component() = default;
    // What the physics world looks for among an object's components, without a dynamic_cast.
    enum class PhysicsRole : uint8_t { None, Collider, Rigidbody };
    explicit Component(PhysicsRole role) : physicsRole_(role) {}

private:
    friend class Object;
    friend class Scene;
    friend class PhysicsWorld;
    // Pointers first, then the small fields together: no padding between them.
    Object* object_ = nullptr;
    Transform* transform_ = nullptr;  // the object's, kept here to save a pointer hop
    uint64_t seq_ = 0;                // creation order
    static constexpr uint32_t kUnlisted = UINT32_MAX;
    uint32_t index_ = kUnlisted;  // place in the scene's ordered list, once merged into it
    PhysicsRole physicsRole_ = PhysicsRole::None;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool liveNow_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool objectActive_ = false;  // the object's activeInHierarchy, kept here to save a pointer hop
    bool noUpdate_ = false;
    bool noFixedUpdate_ = false;
    bool noLateUpdate_ = false;
};

// Holds the static `instance` of a component class: set when the component is added to its object,
// cleared when that component is destroyed (its object destroyed or its scene discarded).
template <class T>
class Singleton {
public:
    static inline T* instance = nullptr;

protected:
    Singleton() = default;
    ~Singleton() {
        if (instanceBase_ == this) {
            instance = nullptr;
            instanceBase_ = nullptr;
        }
    }

private:
    friend class Object;
    void Claim(T* self) {
        instance = self;
        instanceBase_ = this;
    }
    static inline Singleton* instanceBase_ = nullptr;
};

}  // namespace mw
