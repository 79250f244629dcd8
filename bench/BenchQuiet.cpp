// Benchmarks run without the game's log on standard error.
#include "engine/Log.h"

namespace {
const bool g_quiet = [] {
    mw::Log::SetQuiet(true);
    return true;
}();
}  // namespace
