// Routes this frame's touches to the UI: hit tests, presses, clicks, drags, wheel scrolling.
//
// Contract: Process runs once a frame after input is read and before per-frame callbacks; a
// handler that goes away mid-touch is forgotten, never called. The Graphic* from Raycast is valid
// for the current frame only.
#pragma once

#include <cstdint>

#include <optional>

#include "engine/Math.h"
#include "engine/input/Controls.h"

namespace mw {

class Graphic;
class Selectable;
class UiBehaviour;

class EventSystem {
public:
    // Called once per frame after input is read and before per-frame callbacks.
    static void Process();
    static void Reset();

    // True while this finger's touch began on a UI raycast target (the UI took it); also in the
    // frame it ends. Game input may skip such touches.
    static bool IsPointerOverUi(int64_t fingerId);
    // True when a live raycast target lies under the point (play-area pixels).
    static bool IsPointerOverUi(Vec2 position);
    // The topmost live raycast target under the point, or none.
    static Graphic* Raycast(Vec2 position);

    // How far (play-area pixels) a finger moves before a press becomes a drag of a scroll view.
    static inline float dragThreshold = 10;

    // Keyboard and gamepad focus. A widget can have it when it is live and interactable and a tap
    // on its centre would reach it (no pop-up or guard covers it, no clip hides it).
    // The focused widget, or null (also when the one focused can no longer be reached).
    static Selectable* focused();
    // Up, Down, Left, Right: the focus goes to the nearest such widget that way (with none
    // focused, to the top-left one); on a focused slider Left and Right step its value instead.
    static void MoveFocus(UiMove move);
    // The next (+1) or previous (-1) widget in reading order (rows from the top, each from the
    // left), round from the last to the first; with none focused, the first or the last.
    static void StepFocus(int step);
    // Where a tap presses the focused widget (play-area pixels); none for a slider, which the
    // arrows set.
    static std::optional<Vec2> FocusPoint();
    static void ClearFocus();
    // The focused widget's rectangle (play-area pixels), while the focus should be shown: the
    // keyboard or a pad was used last.
    static std::optional<Rect> ShownFocus();

    // A handler that goes away is dropped from every touch in progress.
    static void Forget(UiBehaviour* b);
};

}  // namespace mw
