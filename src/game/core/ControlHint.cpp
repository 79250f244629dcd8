#include "game/core/ControlHint.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localisation/DeviceText.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/SettingsSaveData.h"
#include "game/replay/ReplaySession.h"
#include "game/skills/LevelUpPanel.h"

namespace mw {

void ControlHint::Start() {
    PlayerStore* store = PlayerStore::Current();
    // A watched replay has its controls on its banner: no hint of how to play over it.
    if (!store || store->extraSettings.controlHintSeen || ReplaySession::watching()) {
        band->SetActive(false);
        return;
    }
    ShowText(AsCard());
    band->SetActive(true);
    left_ = kShowSeconds;
    store->extraSettings.controlHintSeen = true;
    SettingsSaveData::SaveSettings();
}

bool ControlHint::AsCard() const {
    const GameManager* gm = GameManager::instance;
    return gm && !gm->hudShown();
}

// The device's two lines (the card puts a title over them), in the band's size or the card's.
void ControlHint::ShowText(bool card) {
    const InputDevice device = Input::lastDevice();
    const std::string prefix = std::string("control_hint_") + DeviceName(device);
    const LocalizedText first = LocalizationSystem::GetLocalizedValue(prefix + "_1");
    const LocalizedText second = LocalizationSystem::GetLocalizedValue(prefix + "_2");
    // The band breaks between the two lines; the card, wider in lines, lets them run on.
    std::string lines = first.text + "\n" + second.text;
    if (card)
        lines = LocalizationSystem::GetLocalizedValue("control_hint_title").text + "\n\n" + first.text + " " + second.text;
    text->text = lines;
    if (first.fontIndex) text->font = FontFix::FontFor(*first.fontIndex);
    text->fontSize = card ? cardFontSize : bandFontSize;
    if (auto* rect = band->Get<RectTransform>()) {
        rect->SetAnchoredPosition(card ? cardPosition : bandPosition);
        rect->SetSizeDelta(card ? cardSize : bandSize);
    }
    shownFor_ = device;
    shownAsCard_ = card;
    textShown_ = true;
}

namespace {

bool Shown(const Object* o) { return o && o->activeInHierarchy(); }

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool ControlHint::PanelOpen() const {
    const GameManager* gm = GameManager::instance;
    if (!gm) return false;
    for (const Object* panel : {gm->hud.pausePanel, gm->hud.resultPanel, gm->hud.revivePanel})
        if (Shown(panel)) return true;
    return false;
}

bool ControlHint::GivesWay() const {
    const GameManager* gm = GameManager::instance;
    if (!gm) return false;
    if (PanelOpen()) return true;
    // A choice's cards slide into the skills panel, under the band unless the layout is inverted:
    // the band gives way from the moment a choice opens there until its cards have left.
    const LevelUpPanel* levelUp = LevelUpPanel::instance;
    auto* area = band ? band->Get<RectTransform>() : nullptr;
    if (!levelUp || !area || !gm->hud.skillsPanel) return false;
    const Rect mine = area->worldRect();
    if (!Overlap(mine, gm->hud.skillsPanel->worldRect())) return false;
    if (levelUp->onSkillSelect) return true;
    for (const Button* b : levelUp->skillButtons) {
        if (!b || !Shown(&b->object())) continue;
        if (auto* card = b->object().Get<RectTransform>(); card && Overlap(mine, card->worldRect())) return true;
    }
    return false;
}

void ControlHint::Update() {
    if (left_ <= 0.f) return;
    const bool card = AsCard();
    if (!textShown_ || card != shownAsCard_ || Input::lastDevice() != shownFor_) ShowText(card);
    // The card stays through the countdown whatever slides in below it, but never over a panel.
    const bool show = card ? !PanelOpen() : !GivesWay();
    if (band->activeSelf() != show) band->SetActive(show);
    if (!show || card) return;
    left_ -= Time::unscaledDeltaTime;
    if (left_ <= 0.f) band->SetActive(false);
}

}  // namespace mw
