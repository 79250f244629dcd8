// The player's settings as stored in the settings file, with their encoding and tolerant decoding.
#pragma once

#include "engine/serial/DecodeResult.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace mw {

class SettingsSaveClass {
public:
    static constexpr std::string_view kClassName = "SettingsSaveClass";
    static constexpr float kDefaultBgmVolume = 0.2f;
    static constexpr float kDefaultSfxVolume = 1.0f;
    // The range of the menu's volume sliders.
    static constexpr float kMinVolume = 0.0f;
    static constexpr float kMaxVolume = 1.0f;

    float bgmVolume = 0.0f;
    float sfxVolume = 0.0f;
    bool uiNegative = false;
    int32_t language = 0;
    bool tutorialed = false;

    // First-launch settings; systemLanguage is the device's language number (one outside the table is 0).
    static SettingsSaveClass FirstLaunch(int32_t systemLanguage);

    static std::vector<uint8_t> Encode(const SettingsSaveClass& settings);

    // Reads a settings file. Damaged streams and members of the wrong type are rejected with a reason.
    // Absent members keep the first-launch values, volumes are clamped to the slider range (NaN gives the
    // default) and a language outside the table of languages gives the first-launch language.
    static DecodeResult<SettingsSaveClass> Decode(std::span<const uint8_t> bytes, int32_t systemLanguage = 0);

    bool operator==(const SettingsSaveClass&) const = default;
};

}  // namespace mw
