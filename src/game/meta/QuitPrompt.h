// Asks before the app quits: on the menu's back key with nothing open, and on the window's close
// button while a game is played (the game in progress would be lost). A pop-up over every scene.
#pragma once

#include "engine/Component.h"

namespace mw {

class Object;
class TextLocalizerUI;

class QuitPrompt : public Component, public Singleton<QuitPrompt> {
public:
    // Set in the scene: the dimmer with the window (hidden until asked) and its message.
    Object* panel = nullptr;
    TextLocalizerUI* message = nullptr;

    void Awake() override;

    // Shows the question. In a game in progress it pauses the game first and says it would be lost.
    void Ask();
    bool open() const;
    // The two buttons; the back key cancels too.
    void Quit();
    void Cancel();
    // The window's close button: true when it asks first (a game is in progress); false when the
    // app should quit at once (nothing to lose, or the question is already up).
    bool OnClose();

private:
    static bool GameInProgress();
};

}  // namespace mw
