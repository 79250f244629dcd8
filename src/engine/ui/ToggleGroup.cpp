/*
 * Switches the other toggles off when one goes on, and clears their pointers to the group when it
 * is destroyed.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace mw {

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return true;
    return false;
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Copied because handlers run by SetIsOn may change toggles_ during the loop.
    auto copy = toggles_;
    for (Toggle* t : copy)
        if (t != &on) t->SetIsOn(false);
}

}  // namespace mw
