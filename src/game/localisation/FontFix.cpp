// The fonts of the three interface languages, shared by every localised text of the app.
#include "game/localisation/FontFix.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace mw {

namespace {
const std::vector<std::string>& BuiltInFonts() {
    static const std::vector<std::string> fonts{"unifont", "unifont", "unifont", "unifont_jp"};
    return fonts;
}
}  // namespace

void FontFix::Awake() {
    if (instance) return;
    instance = this;
    // The fonts outlive the scene that brought them, like the localisation tables.
    if (!object().transform.parent()) object().DontDestroyOnLoad();
}

void FontFix::Start() {
    // Both backends draw text nearest-neighbour at whole multiples of the face's size, so point
    // sampling holds for every entry without a per-texture switch.
    pointFiltered = true;
}

void FontFix::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string FontFix::FontFor(int32_t index) {
    const std::vector<std::string>& table = instance ? instance->fonts : BuiltInFonts();
    if (index >= 0 && static_cast<size_t>(index) < table.size() && !table[index].empty()) return table[index];
    const std::vector<std::string>& fallback = BuiltInFonts();
    if (index >= 0 && static_cast<size_t>(index) < fallback.size()) {
        Log::Warn("FontFix: no font at entry " + std::to_string(index) + "; using " + fallback[index]);
        return fallback[index];
    }
    return fallback.front();
}

}  // namespace mw
