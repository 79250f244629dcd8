// The languages the interface is offered in, numbered as the settings file stores them.
#pragma once

#include <cstdint>

namespace mw {

enum class Language : int32_t { English = 0, Japanese = 1, Korean = 2 };

}  // namespace mw
