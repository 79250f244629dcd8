// The back key (Escape on a desktop): in a game it pauses and resumes; in the menu it closes the
// open pop-up, and with none open it quits. One per scene, made by the scene registry.
#pragma once

#include "engine/Component.h"

namespace mw {

class BackKey : public Component {
public:
    void Update() override;
};

}  // namespace mw
