// A pressable UI rect that runs its click handlers on press and release over it.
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
