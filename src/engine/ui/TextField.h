// A one-line box the player types a short text into (a display name).
//
// Contract: as for every selectable (Selectable.h). A tap on it, or a press while it has the
// keyboard's focus, gives it the keyboard (TextInput::Begin); Enter, the back key or a tap anywhere
// else take the keyboard away again (onEndEdit runs), and so does its deactivation, silently (a
// scene being torn down hears nothing). Typing never makes the text longer than
// `maxBytes` (cut between characters, never inside one); backspace removes one character.
// `textComponent` is not owned and must live under this object; it shows the text, then the input
// method's composition, then a caret while the field has the keyboard. Handlers run on the main
// thread in step 5 of the frame.
#pragma once

#include <cstddef>
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace mw {

class Text;

class TextField : public Selectable {
public:
    Text* textComponent = nullptr;
    size_t maxBytes = 64;
    // The text changed by typing, or typing was cut at maxBytes (then `cut()` is true).
    UiEvent<const std::string&> onValueChanged;
    // The field let the keyboard go.
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text from code: no handler runs.
    void SetTextWithoutNotify(std::string text);
    bool editing() const { return editing_; }
    // The last typing was longer than maxBytes allowed and was cut.
    bool cut() const { return cut_; }

    void BeginEdit();
    void EndEdit();

    void OnPointerClick(const PointerEventData&) override;
    void Update() override;
    void OnDisable() override;

private:
    void Show();
    std::string text_;
    bool editing_ = false;
    bool cut_ = false;
};

}  // namespace mw
