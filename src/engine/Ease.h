// Easing curves for tweens: each maps progress 0..1 to 0..1 (elastic overshoots on the way).
#pragma once

#include <optional>
#include <string_view>

namespace mw {

enum class Ease { Linear, EaseOutExpo, EaseInExpo, EaseOutElastic };

float Evaluate(Ease ease, float t);
// The curve's name as the designers write it ("easeOutExpo", "easeInExpo", "easeOutElastic", "linear").
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace mw
