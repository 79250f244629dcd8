// The back key (Escape on a desktop): it closes the quit question when that is up; in a game it
// pauses and resumes, and on the results goes to the menu; in the menu it closes the open pop-up,
// and with none open asks before quitting. One per scene, made by the scene registry.
#pragma once

#include "engine/Component.h"

namespace mw {

class BackKey : public Component {
public:
    void Update() override;
};

}  // namespace mw
