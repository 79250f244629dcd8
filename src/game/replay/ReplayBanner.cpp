// The "replay" banner on the HUD of a watched game, with the viewer's controls.
#include "game/replay/ReplayBanner.h"

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/replay/ReplaySession.h"

namespace mw {

namespace {

// A button that is hidden, itself or through a parent, takes no press, so Tap needs no checks of
// its own for the controls that Show hides.
bool Under(Image* button, float x, float y) {
    return button && button->object().activeInHierarchy() &&
           button->object().Get<RectTransform>()->ContainsWorldPoint({x, y});
}
}  // namespace

void ReplayBanner::CheckSceneReferences(Wiring::OnMissing onMissing) {
    Wiring("ReplayBanner", onMissing)
        .Require("bar", bar)
        .Require("barRect", barRect)
        .Require("pauseButton", pauseButton)
        .Require("speedButtons", speedButtons)
        .Require("leaveButton", leaveButton)
        .Require("negativePosition", negativePosition)
        .Done();
}

// The session's callbacks are static, so they capture nothing and look the banner up at each call.
void ReplayBanner::Awake() {
    ReplaySession::onViewerTap = [](float x, float y) {
        if (instance) instance->Tap(x, y);
    };
    ReplaySession::onViewerBack = [] {
        // Back toggles the pause while the replay runs and leaves once it has ended.
        if (!instance || !ReplaySession::watching()) return;
        if (ReplaySession::watchEnded) instance->Leave();
        else instance->TogglePause();
    };
    Show();
}

// Only the inverted layout moves the bar; otherwise it stays where the scene put it.
void ReplayBanner::Start() {
    GameManagerBase* gm = LiveMode::Manager();
    if (gm && gm->uiNegative) GameManagerBase::TakePlace(barRect, negativePosition);
}

// The deck may start the watch after the scene is built, and ends it when the replay runs out.
void ReplayBanner::Update() { Show(); }

// The hooks would otherwise stay set after the banner is gone.
void ReplayBanner::OnDestroy() {
    ReplaySession::onViewerTap = nullptr;
    ReplaySession::onViewerBack = nullptr;
}

// Brings the widgets in line with the session's state. It runs every frame, so SetActive is called
// only on a change. The leave button is not touched, which keeps it available for as long as the
// bar is shown.
void ReplayBanner::Show() {
    const bool watching = ReplaySession::watching();
    if (bar->activeSelf() != watching) bar->SetActive(watching);
    if (!watching) return;
    // Resting on the results: only the way back is left.
    const bool playing = !ReplaySession::watchEnded;
    if (pauseButton->object().activeSelf() != playing) pauseButton->object().SetActive(playing);
    for (Image* b : speedButtons)
        if (b->object().activeSelf() != playing) b->object().SetActive(playing);
    pauseButton->sprite = ReplaySession::watchPaused ? "icon_resume" : "pause_button";
    for (size_t i = 0; i < kSpeeds.size(); ++i)
        speedButtons[i]->sprite = ReplaySession::watchSpeed == kSpeeds[i] ? "button_gold" : "button";
}

void ReplayBanner::TogglePause() {
    ReplaySession::watchPaused = !ReplaySession::watchPaused;
    Show();
}

// Choosing a speed also resumes a paused watch.
void ReplayBanner::SetSpeed(int speed) {
    ReplaySession::watchSpeed = speed;
    ReplaySession::watchPaused = false;
    Show();
}

void ReplayBanner::Leave() {
    // The time scale is shared by all scenes, so it goes back to 1 before the menu loads.
    Time::timeScale = 1.f;
    ReplaySession::watchPaused = false;
    SceneManager::LoadScene("MainScene");
}

// Tries pause, then leave, then the speeds, and the first hit acts. A press on the bar between its
// buttons returns false.
bool ReplayBanner::Tap(float x, float y) {
    if (!ReplaySession::watching() || !bar->activeInHierarchy()) return false;
    if (Under(pauseButton, x, y)) {
        TogglePause();
    } else if (Under(leaveButton, x, y)) {
        Leave();
    } else {
        for (size_t i = 0; i < kSpeeds.size(); ++i)
            if (Under(speedButtons[i], x, y)) {
                SetSpeed(kSpeeds[i]);
                return true;
            }
        return false;
    }
    return true;
}

}  // namespace mw
