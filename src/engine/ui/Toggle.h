// An on/off UI switch with a check mark and handlers run when it flips.
//
// Contract: as for every selectable (Selectable.h). `graphic` is not owned and must be on this
// object or below it; handlers run on the main thread during the event system's pass or in the
// SetIsOn call, never later. Group membership is undone on either side's destruction
// (ToggleGroup.h).
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace mw {

class ToggleGroup;

class Toggle : public Selectable {
public:
    ~Toggle() override;

    // Enabled while on (the check mark).
    Graphic* graphic = nullptr;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs the handlers when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

}  // namespace mw
