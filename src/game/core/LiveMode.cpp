#include "game/core/LiveMode.h"

#include "game/core/GameManager.h"
#include "game/modes/speed/SpeedModeManager.h"

namespace mw::LiveMode {

GameManagerBase* Manager() {
    if (GameManager::instance) return GameManager::instance;
    if (SpeedModeManager::instance) return SpeedModeManager::instance;
    return nullptr;
}

int Index() {
    if (GameManager::instance) return 0;
    if (SpeedModeManager::instance) return 1;
    return -1;
}

}  // namespace mw::LiveMode
