/*
 * Chooses between a text key and its variant for one input device, falling back to the plain key
 * when the table lacks the variant.
 */
#include "game/localisation/DeviceText.h"

#include "engine/input/Input.h"
#include "game/localisation/LocalizationSystem.h"

namespace mw {

const char* DeviceName(InputDevice device) {
    switch (device) {
        case InputDevice::Touch: return "touch";
        case InputDevice::Mouse: return "mouse";
        case InputDevice::Keys: return "keys";
        case InputDevice::Pad: return "pad";
    }
    return "touch";
}

std::string DeviceKey(const std::string& base) { return DeviceKey(base, Input::lastDevice()); }

std::string DeviceKey(const std::string& base, InputDevice device) {
    const std::string variant = base + "_" + DeviceName(device);
    // Every text is in English, so the English table tells whether the variant exists.
    if (!LocalizationSystem::isInit) LocalizationSystem::Init();
    // Guards front(), which must not be called on an empty vector.
    if (LocalizationSystem::localized.empty()) return base;
    // "tutorial_2" with the mouse becomes "tutorial_2_mouse" only if that key exists.
    return LocalizationSystem::localized.front().count(variant) ? variant : base;
}

}  // namespace mw
