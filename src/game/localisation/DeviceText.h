// Texts that speak of the controls: a key may have a variant for each kind of device, named by
// the key and the device ("tutorial_2_mouse"), which is used while that device is the one in use.
#pragma once

#include <string>

#include "engine/input/Controls.h"

namespace mw {

// "touch", "mouse", "keys" or "pad".
const char* DeviceName(InputDevice device);
// The key of `base`'s variant for the device in use, or `base` itself when it has none.
std::string DeviceKey(const std::string& base);
std::string DeviceKey(const std::string& base, InputDevice device);

}  // namespace mw
