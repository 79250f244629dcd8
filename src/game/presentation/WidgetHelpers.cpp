/*
 * Null-tolerant text setting, world-space moves and comma-grouped number text for widgets.
 */
#include "game/presentation/WidgetHelpers.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace mw {

void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

// Neither mover accepts null: r is dereferenced at once.
void SetWorld(RectTransform* r, Vec2 xy) {
    Vec3 p = r->transform().position();
    r->transform().SetPosition({xy.x, xy.y, p.z});
}

void SetWorldY(RectTransform* r, float y) {
    Vec3 p = r->transform().position();
    r->transform().SetPosition({p.x, y, p.z});
}

// Widened to double, then rounded: -1234.5 becomes -1235, shown as "-1,235".
std::string FormatN0(float value) { return FormatGrouped(std::llround(static_cast<double>(value))); }

std::string FormatGrouped(int64_t value) {
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic, so the most negative value has one too.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma precedes a digit when a multiple of three digits remain: 12840 gets one at index
        // 2, while i > 0 keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

}  // namespace mw
