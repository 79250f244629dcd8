/*
 * Shows one question panel over the scene and turns a yes into a quit request. Awake installs the
 * close handler, which goes through OnClose and opens the question only for a game in progress; a
 * watched replay does not count as one. Ask uses the same test to choose the message.
 */
#include "game/meta/QuitPrompt.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/presentation/AudioManager.h"
#include "game/replay/ReplaySession.h"

namespace mw {

void QuitPrompt::Awake() {
    if (panel) panel->SetActive(false);
    // The instance is looked up at each call, so the handler holds no pointer of its own and
    // answers false when there is no prompt.
    Runtime::SetCloseHandler([] { return QuitPrompt::instance && QuitPrompt::instance->OnClose(); });
}

bool QuitPrompt::GameInProgress() {
    const GameManagerBase* gm = LiveMode::Manager();
    return gm && gm->onGame && !ReplaySession::watching();
}

bool QuitPrompt::open() const { return panel && panel->activeSelf(); }

void QuitPrompt::Ask() {
    if (!panel || open()) return;
    const bool inGame = GameInProgress();
    // A game whose clock already stands still is not sent PauseButton again; it gets just the
    // sound.
    if (GameManagerBase* gm = LiveMode::Manager(); inGame && Time::timeScale > 0.f) gm->PauseButton();
    else AudioManager::Play(1);
    if (message) {
        message->key = inGame ? "quit_message_game" : "quit_message";
        message->Apply();
    }
    panel->SetActive(true);
}

void QuitPrompt::Quit() {
    AudioManager::Play(1);
    Log::Write("QuitPrompt: quitting");
    Runtime::RequestQuit();
}

void QuitPrompt::Cancel() {
    if (!open()) return;
    AudioManager::Play(1);
    panel->SetActive(false);  // a game paused for the question stays paused, on its pause panel
}

bool QuitPrompt::OnClose() {
    if (open() || !GameInProgress()) return false;
    Ask();
    return true;
}

}  // namespace mw
