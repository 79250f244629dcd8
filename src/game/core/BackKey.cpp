/*
 * Offers a back press to the open quit question, then the live game manager, then the menu, and
 * stops at the first that applies.
 */
#include "game/core/BackKey.h"

#include "engine/Runtime.h"
#include "engine/input/Input.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/meta/MainMenu.h"
#include "game/meta/QuitPrompt.h"

namespace mw {

void BackKey::Update() {
    if (!Input::backPressed()) return;
    // Taken before the choice, so the press is used up even when no branch applies.
    Input::TakeBack();
    QuitPrompt* prompt = QuitPrompt::instance;
    if (prompt && prompt->open()) {
        prompt->Cancel();
    } else if (GameManagerBase* gm = LiveMode::Manager()) {
        gm->OnBackKey();
    } else if (MainMenu* menu = MainMenu::instance; menu && menu->HasScene()) {
        if (menu->CloseTopPopUp()) return;
        if (prompt) prompt->Ask();
        else Runtime::RequestQuit();
    }
}

}  // namespace mw
