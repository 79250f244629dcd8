// The one-line hint on a player's first game: how to hold both weapon ends with a mouse. Shown
// for a few seconds once; the companion settings file remembers that it was seen. It steps aside
// while a level-up choice it would cover, the pause panel or the end-of-game panels are up, and
// its seconds run only while it shows.
#pragma once

#include "engine/Component.h"

namespace mw {

class Object;
class Text;

class ControlHint : public Component {
public:
    static constexpr float kShowSeconds = 10.f;

    void Start() override;
    void Update() override;

    // Required: the band that shows the hint, and its two lines.
    Object* band = nullptr;
    Text* text = nullptr;

    // Whether the game shows something the band must not cover.
    bool GivesWay() const;

private:
    float left_ = 0.f;
};

}  // namespace mw
