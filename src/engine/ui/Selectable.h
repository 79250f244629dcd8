// Base of the widgets a finger presses (buttons, toggles, sliders): interactable and press tint.
//
// Contract: a selectable reacts only while it is active and `interactable`; disabling it mid-press
// drops the press without a click. `targetGraphic` is not owned and must live on this object or
// under it.
#pragma once

#include "engine/Math.h"
#include "engine/ui/UiBehaviour.h"

namespace mw {

class Graphic;

class Selectable : public UiBehaviour {
public:
    bool interactable = true;
    // Tinted while pressed or not interactable; the first graphic on this object when unset.
    Graphic* targetGraphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // A finger went down on it and is still over it.
    bool pressed() const { return pressed_ && over_; }

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerOver(bool over) override;
    void OnPointerUp(const PointerEventData&) override;
    // Keeps the tint in step with `interactable`, which game code sets directly.
    void Update() override { RefreshTint(); }
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;

protected:
    void RefreshTint();
    Graphic* target() const;

private:
    bool pressed_ = false;
    bool over_ = false;
};

}  // namespace mw
