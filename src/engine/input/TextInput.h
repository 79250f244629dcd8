// Typed text for the one text field that has the keyboard: committed text, the input method's
// composition (Japanese and Korean are typed through one) and erasures, frame by frame.
//
// Contract: a field calls Begin when it takes the keyboard and End when it lets go; only then does
// the backend collect text (on a phone, only then does its on-screen keyboard show). What was typed
// is rebuilt at step 4 of each frame, with the touches, and stays the same for the rest of it.
// Text is UTF-8 as the platform gave it: a field checks it before keeping it.
#pragma once

#include <string>

#include "engine/Math.h"

namespace mw {

// What a backend reports between two frames while text input is on.
struct TextEvents {
    std::string typed;      // committed text, in order
    bool composed = false;  // the composition changed; `composing` holds it now
    std::string composing;  // the input method's text not yet committed (empty: none)
    int erased = 0;         // backspace presses outside a composition, before any text typed in
                            // this poll (a later one takes back from `typed`: see Erase)
    bool submitted = false; // Enter outside a composition
};

class TextInput {
public:
    // A field takes the keyboard; `area` is its rectangle in play-area pixels, where the input
    // method places its candidate list. A second Begin moves the keyboard to the new field.
    static void Begin(Rect area);
    static void End();
    static bool active() { return active_; }
    static Rect area() { return area_; }

    // This frame's text, while active (empty otherwise).
    static const std::string& typed() { return frame_.typed; }
    static const std::string& composing() { return composing_; }
    static int erased() { return frame_.erased; }
    static bool submitted() { return frame_.submitted; }

    // Step 4 of the frame. Events that arrive while no field has the keyboard are dropped.
    static void Apply(const TextEvents& events);
    static void Reset();

private:
    static inline bool active_ = false;
    static inline Rect area_{};
    static inline TextEvents frame_{};
    static inline std::string composing_;
};

// Removes the last code point of UTF-8 text (its continuation bytes and its lead byte).
void EraseLastCodePoint(std::string& text);

// A backspace between two polls, in order with what was typed: it takes back the poll's own text
// first, and counts against the field's text only when there is none.
void Erase(TextEvents& events);

}  // namespace mw
