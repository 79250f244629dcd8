// What the keyboard and a gamepad ask for in a frame, by meaning rather than by key, and which
// kind of device the player used last.
//
// Contract: plain values, built by the key and pad layer in each poll and read by the game in the
// same frame; nothing in it points anywhere. The list of devices is the one table every per-device
// hint and test walks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace mw {

enum class InputDevice : uint8_t { Touch, Mouse, Keys, Pad };
inline constexpr InputDevice kInputDevices[] = {InputDevice::Touch, InputDevice::Mouse, InputDevice::Keys, InputDevice::Pad};

// A press that moves the menu's focus or presses what has it.
enum class UiMove : uint8_t { Up, Down, Left, Right, Press };

struct UiPress {
    UiMove move;
    InputDevice from;  // Keys or Pad
};

struct Controls {
    // Keys held now that turn a weapon end round the ring, for end A and end B: +1 anticlockwise,
    // -1 clockwise, 0 neither (or both).
    int8_t turn[2] = {0, 0};
    // Pad sticks for end A (left) and end B (right) past their dead zone: the direction, y up,
    // length up to 1. Empty while a stick rests.
    std::optional<Vec2> stick[2];
    // Focus moves and presses since the last poll, in order (held keys repeat).
    std::vector<UiPress> moves;
    // Let go of every weapon end the keys or the pad hold.
    bool letGo = false;
};

}  // namespace mw
