// Sums of counters that must never wrap: coins, jewels, experience and scores stop at the limits of
// their 32-bit fields instead of turning negative.
//
// Contract: constexpr and pure; the sum is exact whenever it fits in 32 bits, and otherwise the
// nearest limit.
#pragma once

#include <cstdint>
#include <limits>

namespace mw {

constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

}  // namespace mw
