// The controls of the device in use, shown on a player's first game of the original mode: while
// the countdown runs, as a card large enough to read before the first meteorite, then as a band
// for a few seconds of play. The companion settings file remembers that it was seen. The text
// follows the device the player picks up (touch, mouse, keys, pad). The band steps aside while a
// level-up choice it would cover, the pause panel or the end-of-game panels are up, and its
// seconds run only while it shows.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/input/Controls.h"

namespace mw {

class Object;
class Text;

class ControlHint : public Component {
public:
    static constexpr float kShowSeconds = 10.f;

    void Start() override;
    void Update() override;

    // Required: the band that shows the hint, and its text.
    Object* band = nullptr;
    Text* text = nullptr;
    // The band's two looks (canvas units, its lower edge over the bottom of the screen): the card
    // while the countdown runs, the band after it.
    Vec2 cardPosition{0, 200}, cardSize{1040, 580};
    float cardFontSize = 64;
    Vec2 bandPosition{0, 260}, bandSize{1040, 120};
    float bandFontSize = 28;

    // Whether the game shows something the band must not cover.
    bool GivesWay() const;
    // Whether one of the game's panels is up (paused, the results, the revive offer): neither the
    // band nor the card covers those.
    bool PanelOpen() const;
    // Whether it shows as the card: the countdown runs (once play is on, a card would hide the
    // meteorites coming from below).
    bool AsCard() const;

private:
    void ShowText(bool card);
    float left_ = 0.f;
    bool shownAsCard_ = false;
    InputDevice shownFor_ = InputDevice::Touch;
    bool textShown_ = false;
};

}  // namespace mw
