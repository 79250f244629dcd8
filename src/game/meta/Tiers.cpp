// The player's tiers as the screens show them.
#include "game/meta/Tiers.h"

#include "engine/ui/Text.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"

namespace mw::tiers {

void ShowName(Text* text, int32_t tier, const std::string& prefix) {
    if (!text) return;
    // Clamped first, so the key and the fallback name agree: tier -2 looks up "tier_0" and falls
    // back to "novice".
    const size_t t = Shown(tier);
    LocalizedText name = LocalizationSystem::GetLocalizedValue("tier_" + std::to_string(t));
    if (name.text.empty()) name.text = std::string(kNames[t]);
    text->text = prefix + name.text;
    // Without a font index the text keeps the font it has.
    if (name.fontIndex) text->font = FontFix::FontFor(*name.fontIndex);
}

}  // namespace mw::tiers
