// Puts the text of its key, in the current language and that language's font, on its object's text.
#include "game/localisation/TextLocalizerUI.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"

namespace mw {

void TextLocalizerUI::Apply() {
    textField = object().Get<Text>();
    if (!textField) {
        Log::Warn("TextLocalizerUI: object '" + object().name + "' has no text for key \"" + key + "\"");
        return;
    }
    LocalizedText result = LocalizationSystem::GetLocalizedValue(key);
    textField->text = std::move(result.text);
    if (result.fontIndex) textField->font = FontFix::FontFor(*result.fontIndex);
}

}  // namespace mw
