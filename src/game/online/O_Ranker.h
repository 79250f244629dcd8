// Pool of world ranking rows: one list per board, each under its board's scrolling content.
#pragma once

#include <vector>

#include "game/enemies/pools/ObjectPool.h"
#include "game/online/Ranker.h"

namespace mw {

class O_Ranker : public ObjectPool<O_Ranker, Ranker> {
public:
    O_Ranker() : ObjectPool(100) {}

    // The speed-mode board's rows (the original mode's are `pooledObjects` under
    // `parentTransform`).
    std::vector<Ranker*> pooledObjects_speed;
    Transform* parentTransform_speed = nullptr;  // set in the scene

    void Start() override {
        ObjectPool::Start();
        FillSpeed();
    }

    // Rows are taken by their own active flag (the board they sit on may be hidden while it fills).
    Ranker* GetPooledObject() {
        if (!preFilled()) ObjectPool::Start();
        return TakeFrom(pooledObjects, parentTransform);
    }
    Ranker* GetPooledObject_Speed() {
        FillSpeed();
        return TakeFrom(pooledObjects_speed, parentTransform_speed);
    }

private:
    void FillSpeed() {
        if (speedFilled_) return;
        speedFilled_ = true;
        FillList(pooledObjects_speed, parentTransform_speed);
    }

    bool speedFilled_ = false;
};

}  // namespace mw
