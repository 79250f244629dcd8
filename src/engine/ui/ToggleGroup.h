// Keeps at most one toggle of a set on (tabs, exclusive options).
//
// Contract: the group does not own its toggles; a toggle joins and leaves it through
// Toggle::SetGroup, leaves it when destroyed, and a destroyed group lets go of its toggles first,
// so neither side holds a dangling pointer. Main thread only.
#pragma once

#include <vector>

#include "engine/Component.h"

namespace mw {

class Toggle;

class ToggleGroup : public Component {
public:
    ~ToggleGroup() override;

    // False: the toggle that is on cannot be turned off by pressing it.
    bool allowSwitchOff = false;

    const std::vector<Toggle*>& toggles() const { return toggles_; }
    bool AnyTogglesOn() const;
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& on);

private:
    friend class Toggle;
    std::vector<Toggle*> toggles_;
};

}  // namespace mw
