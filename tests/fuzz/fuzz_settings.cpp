// Feeds arbitrary bytes to the settings record's decoder; a decoded record must survive a round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/Log.h"
#include "game/meta/SettingsSaveClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::Log::SetQuiet(true);
    auto decoded = mw::SettingsSaveClass::Decode(std::span<const uint8_t>(data, size), 1);
    if (!decoded) return 0;
    const auto again = mw::SettingsSaveClass::Decode(mw::SettingsSaveClass::Encode(decoded.value()), 1);
    if (!again || !(again.value() == decoded.value())) std::abort();
    return 0;
}
