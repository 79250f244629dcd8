// A pressable UI rect that runs its click handlers on press and release over it.
//
// Contract: handlers run on the main thread in step 4 of the frame, only while the button is live
// and interactable; a handler may destroy the button or change the scene (both take effect at the
// start of the next frame).
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace mw {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData&) override {
        if (interactable) onClick.Invoke();
    }
};

}  // namespace mw
