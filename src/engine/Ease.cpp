/*
 * Computes the tween curves in closed form from FloatMath's Exp2 and Sin, and matches curve names
 * exactly, case included.
 */
#include "engine/Ease.h"

#include "engine/FloatMath.h"

namespace mw {

float Evaluate(Ease ease, float t) {
    // The exponential curves miss their ends by themselves: EaseInExpo would give 2^-10, about
    // 0.001, at t = 0, and EaseOutExpo about 0.999 at t = 1.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::EaseOutExpo: return 1.f - Exp2(-10.f * t);
        case Ease::EaseInExpo: return Exp2(10.f * (t - 1.f));
        case Ease::EaseOutElastic: {
            constexpr float period = 0.3f;
            constexpr float twoPi = 6.2831853f;
            return Exp2(-10.f * t) * Sin((t - period / 4.f) * twoPi / period) + 1.f;
        }
    }
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    if (name == "linear") return Ease::Linear;
    if (name == "easeOutExpo") return Ease::EaseOutExpo;
    if (name == "easeInExpo") return Ease::EaseInExpo;
    if (name == "easeOutElastic") return Ease::EaseOutElastic;
    return std::nullopt;
}

}  // namespace mw
