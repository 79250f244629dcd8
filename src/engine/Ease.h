// Easing curves for tweens: each maps progress 0..1 to 0..1 (elastic overshoots on the way).
//
// Contract: pure functions; Evaluate clamps progress to 0..1 first, so it gives exactly 0 at or
// before the start and exactly 1 at or past the end, whatever the curve. Built on FloatMath, so a
// tween that feeds play gives the same bits on every build. EaseFromName gives nothing for a name
// it does not know; callers choose their fallback.
#pragma once

#include <optional>
#include <string_view>

namespace mw {

enum class Ease { Linear, EaseOutExpo, EaseInExpo, EaseOutElastic };

float Evaluate(Ease ease, float t);
// The curve's name as the designers write it ("easeOutExpo", "easeInExpo", "easeOutElastic", "linear").
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace mw
