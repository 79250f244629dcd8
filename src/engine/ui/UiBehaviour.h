// Base of the UI components that take touches: what they handle and the callbacks they get.
//
// Contract: a behaviour is a component of its object (Component.h). The event system calls these
// handlers on the main thread in the frame's input step, each with data valid for the call; a
// handler may change, disable or destroy objects, its own included. A destroyed behaviour is
// forgotten by the event system (no press, drag or focus keeps pointing at it).
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerEventData.h"

namespace mw {

// The event system sends a press to the first live handler at or above the touched graphic that
// takes presses, and a drag to the first that takes drags; the two may differ (a button in a list).
class UiBehaviour : public Component {
public:
    ~UiBehaviour() override;

    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    // False: dragging starts with the first movement (sliders), not after the drag threshold.
    virtual bool UsesDragThreshold() const { return true; }
    // A rectangle (play-area pixels) that clips this object's children when drawn and touched.
    virtual std::optional<Rect> ChildClip() { return std::nullopt; }

    virtual void OnPointerDown(const PointerEventData&) {}
    // The pressing finger moved onto (true) or off (false) this handler.
    virtual void OnPointerOver(bool) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Press and release on this same handler, with no drag taken by another one in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // Mouse wheel notches (positive: away from the user).
    virtual void OnScroll(float) {}
};

}  // namespace mw
