// Ends each original-mode game some seconds into it, as if its last life were lost. The autoplay
// bot holds the planet for many minutes, so a session that must see games end (results, the
// menu, the next game, an upload) calls this after every frame instead of waiting for it.
#pragma once

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"

namespace mw::test {

class GameEnder {
public:
    explicit GameEnder(double seconds) : seconds_(seconds) {}

    void operator()() {
        GameManagerBase* gm = LiveMode::Manager();
        if (SceneManager::activeIndex() != 1 || !gm || !gm->onGame) {
            start_ = -1;
            return;
        }
        if (start_ < 0) start_ = Time::time;
        if (Time::time - start_ > seconds_) gm->Crashed(gm->currentLife);
    }

private:
    double seconds_;
    double start_ = -1;
};

}  // namespace mw::test
