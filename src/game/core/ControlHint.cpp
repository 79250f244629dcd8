#include "game/core/ControlHint.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SettingsSaveData.h"
#include "game/replay/ReplaySession.h"

namespace mw {

void ControlHint::Start() {
    MainMenu* menu = MainMenu::instance;
    if (!menu || menu->extraSettings.controlHintSeen) {
        band->SetActive(false);
        return;
    }
    const LocalizedText first = LocalizationSystem::GetLocalizedValue("control_hint_1");
    const LocalizedText second = LocalizationSystem::GetLocalizedValue("control_hint_2");
    text->text = first.text + "\n" + second.text;
    if (first.fontIndex) text->font = FontFix::FontFor(*first.fontIndex);
    band->SetActive(true);
    left_ = kShowSeconds;
    // A watched replay shows the hint as its game did, but saves nothing: it is not the player's game.
    if (ReplaySession::watching()) return;
    menu->extraSettings.controlHintSeen = true;
    SettingsSaveData::SaveSettings();
}

void ControlHint::Update() {
    if (left_ <= 0.f) return;
    left_ -= Time::unscaledDeltaTime;
    if (left_ <= 0.f) band->SetActive(false);
}

}  // namespace mw
