// Ties the menu's store to the loaded menu scene: when the scene is discarded, the store forgets the
// scene's widgets and keeps its data.
#pragma once

#include "engine/Component.h"
#include "game/meta/MainMenu.h"

namespace mw {

class MenuSceneLink : public Component {
public:
    explicit MenuSceneLink(MainMenu* m) : menu_(m) {}

    // Only the store this scene was built for is told; a newer one (or none) is left alone.
    void OnDestroy() override {
        if (MainMenu::instance && MainMenu::instance == menu_) MainMenu::instance->OnMenuSceneUnloaded();
    }

private:
    MainMenu* menu_;  // compared, never read: it may be gone by the time this scene is discarded
};

}  // namespace mw
