/*
 * Passes each frame to the live mode's manager, and does nothing without one.
 */
#include "game/core/HudFit.h"

#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"

namespace mw {

void HudFit::Update() {
    if (GameManagerBase* gm = LiveMode::Manager()) gm->FollowPlayArea();
}

}  // namespace mw
