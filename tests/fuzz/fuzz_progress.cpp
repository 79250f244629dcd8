// Feeds arbitrary bytes to the progress record's decoder; a decoded record must encode and decode
// back to itself, and nothing may crash, leak or grow past the memory limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/Log.h"
#include "game/meta/SaveClass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    mw::Log::SetQuiet(true);
    auto decoded = mw::SaveClass::Decode(std::span<const uint8_t>(data, size));
    if (!decoded) return 0;
    const auto again = mw::SaveClass::Decode(mw::SaveClass::Encode(decoded.value()));
    if (!again || !(again.value() == decoded.value())) std::abort();
    return 0;
}
