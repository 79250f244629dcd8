// The display-name field of the settings page.
#include "game/meta/NameSetting.h"

#include "engine/Log.h"
#include "engine/KeyValueLines.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/ExtraSettings.h"
#include "game/meta/PlayerStore.h"
#include "game/meta/SettingsSaveData.h"
#include "game/online/NameNotice.h"
#include "game/online/OnlineSettings.h"

namespace mw {

namespace {

// Kana shows in the Japanese face; everything else (Latin, hangul, kanji) in the common one,
// whatever the page's language, so a Korean name on a Japanese page is not drawn as boxes.
std::string FontForName(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const names::Utf8Char c = names::DecodeUtf8(text, i);
        if (c.length == 0) break;
        if (c.code >= 0x3040 && c.code <= 0x30FF) return "unifont_jp";
        i += c.length;
    }
    return "unifont";
}

}  // namespace

std::string NameSetting::DeploymentName() {
    const auto& online = OnlineSettings::Current();
    return online ? online->id : std::string();
}

std::string NameSetting::NameInUse(const ExtraSettings& extras, const std::string& deploymentName) {
    if (extras.playerName.empty()) return deploymentName;
    const names::Fault fault = names::CheckName(extras.playerName);
    if (fault == names::Fault::None) return extras.playerName;
    Log::Write("settingsextra.txt: playerName " + std::string(names::FaultText(fault)) +
               "; the deployment's name is used");
    return deploymentName;
}

std::string NameSetting::ReasonKey(names::Fault fault) {
    return fault == names::Fault::None ? std::string("settings_name_hint") : NameFaultKey(fault);
}

void NameSetting::OnEnable() {
    // The page shows the name in use each time it opens.
    PlayerStore* store = PlayerStore::Current();
    if (!field || !store || field->editing()) return;
    field->SetTextWithoutNotify(store->id);
    ShowVerdict(field->text(), false);
}

void NameSetting::Start() {
    if (!field || wired_) return;
    wired_ = true;
    field->maxBytes = names::kMaxNameBytes;
    field->onValueChanged.AddListener([this](const std::string& text) { Typed(text); });
    field->onEndEdit.AddListener([this](const std::string& text) { Left(text); });
    OnEnable();
}

void NameSetting::Typed(const std::string& text) { ShowVerdict(text, field->cut()); }

void NameSetting::Left(const std::string& text) {
    PlayerStore* store = PlayerStore::Current();
    if (!store) return;
    const names::Fault fault = names::CheckName(text);
    if (text.empty() || fault == names::Fault::None) {
        const std::string& kept = text;
        if (store->extraSettings.playerName != kept) {
            store->extraSettings.playerName = kept;
            SettingsSaveData::SaveSettings();
            Log::Write(kept.empty() ? std::string("Display name: cleared; the deployment's name is used")
                                    : "Display name: set to " + QuoteForLog(kept));
        }
        store->id = NameInUse(store->extraSettings, DeploymentName());
    }
    // A name that breaks the rule is not kept: the field shows the one in use, and why.
    field->SetTextWithoutNotify(store->id);
    ShowVerdict(fault == names::Fault::None || text.empty() ? store->id : text, false);
}

void NameSetting::ShowVerdict(const std::string& text, bool cut) {
    const names::Fault fault = cut ? names::Fault::TooLong : names::CheckName(text);
    if (reason) {
        reason->key = ReasonKey(fault);
        reason->Apply();
        if (Text* t = reason->object().Get<Text>()) t->color = fault == names::Fault::None ? Color{0.75f, 0.78f, 1.f, 1} : Color{1.f, 0.55f, 0.5f, 1};
    }
    if (count) count->text = std::to_string(text.size()) + "/" + std::to_string(names::kMaxNameBytes);
    if (field && field->textComponent) field->textComponent->font = FontForName(text);
}

}  // namespace mw
