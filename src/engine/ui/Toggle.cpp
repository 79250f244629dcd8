/*
 * Passes a change of state to the check mark, the group and the handlers, in that order. SetGroup
 * keeps the toggle's pointer and the group's list in step, and the destructor leaves the group
 * through it.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace mw {

Toggle::~Toggle() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* g) {
    if (group_ == g) return;
    if (group_) {
        auto& v = group_->toggles_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
    group_ = g;
    if (group_) {
        group_->toggles_.push_back(this);
        if (isOn_) group_->NotifyToggleOn(*this);
    }
}

void Toggle::Set(bool on, bool notify) {
    // Comes before the early return, so the check mark is set even when the state stays the same.
    if (graphic) graphic->SetEnabled(on);
    if (isOn_ == on) return;
    isOn_ = on;
    // The others go off first, and their handlers run even when this toggle is set without notify.
    if (on && group_) group_->NotifyToggleOn(*this);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!interactable) return;
    if (isOn_ && group_ && !group_->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace mw
