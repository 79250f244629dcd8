/*
 * Keeps one frame's typed text for the active field, and the composition across frames, since a
 * poll reports it only when it changed.
 */
#include "engine/input/TextInput.h"

namespace mw {

void TextInput::Begin(Rect area) {
    active_ = true;
    area_ = area;
    composing_.clear();
}

void TextInput::End() {
    active_ = false;
    frame_ = {};
    composing_.clear();
}

void TextInput::Apply(const TextEvents& events) {
    if (!active_) {
        frame_ = {};
        return;
    }
    frame_ = events;
    if (events.composed) composing_ = events.composing;
    // Committed text ends the composition it came from.
    if (!events.typed.empty() && !events.composed) composing_.clear();
}

void TextInput::Reset() { End(); }

void EraseLastCodePoint(std::string& text) {
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    // The loop has dropped the continuation bytes, so this takes the lead byte: for é (C3 A9), A9
    // goes above and C3 here.
    if (!text.empty()) text.pop_back();
}

void Erase(TextEvents& events) {
    if (events.typed.empty()) ++events.erased;
    else EraseLastCodePoint(events.typed);
}

}  // namespace mw
