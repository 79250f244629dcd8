// The pool design every O_ class shares: copies of one template, handed out while inactive and
// given back by deactivating themselves.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace mw {

// Derived is the pool class (it owns the static `instance`); T is what the pool hands out: a plain
// `Object` for effects and texts, or the component of a scripted kind on the copied object.
template <class Derived, class T>
class ObjectPool : public Component, public Singleton<Derived> {
public:
    // Pools fill before any other component's first frame.
    static constexpr int kExecutionOrder = -1000;

    Template pooledObject;                   // set in the scene
    const int32_t pooledAmount;              // fixed per pool class
    bool willGrow = true;                    // set in the scene
    std::vector<T*> pooledObjects;           // every copy made, in creation order
    Transform* parentTransform = nullptr;    // set in the scene; copies go under it

    explicit ObjectPool(int32_t amount) : pooledAmount(amount) {}

    int ExecutionOrder() const override { return kExecutionOrder; }
    void Start() override { PreFill(); }

    // A free copy (inactive, unchanged), a new inactive copy when all are in use and the pool may
    // grow, or nullptr. Callers set the copy up and then activate it.
    T* GetPooledObject() {
        if (!filled_) PreFill();
        // The first free copy in creation order. Copies before the cursor were in use when it was
        // set, and stay so while no object anywhere has gone inactive: a burst of takes in one frame
        // walks the pool once, not once per take.
        if (Object::deactivations != cursorStamp_) {
            cursor_ = 0;
            cursorStamp_ = Object::deactivations;
        }
        for (; cursor_ < pooledObjects.size(); ++cursor_) {
            T* t = pooledObjects[cursor_];
            if (t && !ObjectOf(t).activeInHierarchy()) return t;
        }
        if (!willGrow) return nullptr;
        T* made = MakeCopy(pooledObjects, parentTransform);
        // The new copy was switched off as it was made: the only object that went inactive, and it
        // is the last one, where the cursor now points.
        cursorStamp_ = Object::deactivations;
        return made;
    }

    bool preFilled() const { return filled_; }

protected:
    // A pool with a second list (the leaderboard rows of each mode) fills and takes from it
    // through these (a plain walk: such lists are taken from rarely). A copy counts as free by its
    // own active flag, so rows under a hidden board are not all taken for free ones.
    void FillList(std::vector<T*>& list, Transform* under) {
        list.clear();
        list.reserve(static_cast<size_t>(pooledAmount > 0 ? pooledAmount : 0));
        for (int32_t i = 0; i < pooledAmount; ++i) MakeCopy(list, under);
    }
    T* TakeFrom(std::vector<T*>& list, Transform* under) {
        for (T* t : list)
            if (t && !ObjectOf(t).activeSelf()) return t;
        if (!willGrow) return nullptr;
        return MakeCopy(list, under);
    }

private:
    void PreFill() {
        if (filled_) return;
        filled_ = true;
        cursor_ = 0;
        FillList(pooledObjects, parentTransform);
    }

    // Copies are built and switched off inside one build scope, so their creation and activation
    // callbacks first run when a taker activates them.
    T* MakeCopy(std::vector<T*>& list, Transform* under) {
        if (!pooledObject) {
            if (!warnedNoTemplate_) Log::Warn("pool '" + object().name + "' has no template");
            warnedNoTemplate_ = true;
            return nullptr;
        }
        Object* parent = under ? &under->object() : nullptr;
        T* made = nullptr;
        {
            Scene::BuildScope scope;
            Object& copy = pooledObject(parent);
            copy.SetActive(false);
            if (parent && copy.transform.parent() != under) copy.transform.SetParent(under, false);
            if constexpr (std::is_same_v<T, Object>) {
                made = &copy;
            } else {
                made = copy.Get<T>();
                if (!made) Log::Warn("pool '" + object().name + "': template '" + copy.name + "' has no component of the pooled kind on its root");
            }
        }
        if (made) list.push_back(made);
        return made;
    }

    static Object& ObjectOf(T* t) {
        if constexpr (std::is_same_v<T, Object>) return *t;
        else return t->object();
    }

    bool filled_ = false;
    bool warnedNoTemplate_ = false;
    size_t cursor_ = 0;
    uint64_t cursorStamp_ = ~uint64_t{0};
};

}  // namespace mw
