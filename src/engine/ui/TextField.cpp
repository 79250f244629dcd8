/*
 * Edits a short string through the keyboard state in TextInput: BeginEdit claims it, Update
 * applies the erasures and then the typed bytes, and EndEdit or OnDisable gives it back. The
 * stored string holds neither the composition nor the caret; Show adds them to the displayed copy
 * only, so it has to run after a change of the text or of the editing flag.
 */
#include "engine/ui/TextField.h"

#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNode.h"

namespace mw {

namespace {

// The longest start of `text` of at most `max` bytes that ends between two characters.
size_t CutAt(const std::string& text, size_t max) {
    if (text.size() <= max) return text.size();
    // With max 4 and two three-byte characters, byte 4 is a continuation byte, so the cut steps
    // back to 3. The index is in range because the text is longer than max here.
    size_t at = max;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

}  // namespace

void TextField::SetTextWithoutNotify(std::string text) {
    text_ = std::move(text);
    text_.resize(CutAt(text_, maxBytes));
    Show();
}

void TextField::BeginEdit() {
    if (editing_ || !interactable || !isActiveAndEnabled()) return;
    RectTransform* rect = UiNode::Of(object()).rect;
    editing_ = true;
    cut_ = false;
    TextInput::Begin(rect ? rect->worldRect() : Rect{});
    Show();
}

void TextField::EndEdit() {
    if (!editing_) return;
    // Cleared before the handlers run, so a handler that calls EndEdit again returns at once.
    editing_ = false;
    TextInput::End();
    Show();
    onEndEdit.Invoke(text_);
}

void TextField::OnPointerClick(const PointerEventData&) { BeginEdit(); }

void TextField::OnDisable() {
    Selectable::OnDisable();
    if (!editing_) return;
    editing_ = false;
    TextInput::End();
    Show();
}

void TextField::Update() {
    Selectable::Update();
    if (!editing_) return;
    // Another field, or a reset, took the keyboard.
    if (!TextInput::active()) {
        // TextInput::End is not called, as the keyboard may already serve another field; onEndEdit
        // does not run either.
        editing_ = false;
        Show();
        return;
    }
    if (Input::backPressed()) {
        Input::TakeBack();  // the back key closes the keyboard, not the page
        EndEdit();
        return;
    }
    RectTransform* rect = UiNode::Of(object()).rect;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && !(rect && rect->worldRect().Contains(t.position))) {
            EndEdit();
            return;
        }
    const std::string before = text_;
    for (int i = 0; i < TextInput::erased(); ++i) EraseLastCodePoint(text_);
    if (!TextInput::typed().empty()) {
        std::string longer = text_ + TextInput::typed();
        const size_t keep = CutAt(longer, maxBytes);
        cut_ = keep < longer.size();
        longer.resize(keep);
        text_ = std::move(longer);
    } else if (TextInput::erased() > 0) {
        cut_ = false;
    }
    // Typing that is cut away entirely leaves the text equal but still notifies, so handlers can
    // read cut().
    const bool changed = text_ != before || (cut_ && !TextInput::typed().empty());
    Show();
    if (changed) onValueChanged.Invoke(text_);
    if (TextInput::submitted()) EndEdit();
}

void TextField::Show() {
    if (!textComponent) return;
    textComponent->text = editing_ ? text_ + TextInput::composing() + "|" : text_;
}

}  // namespace mw
