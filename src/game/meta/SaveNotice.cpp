#include "game/meta/SaveNotice.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/ui/Text.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/SaveFile.h"

namespace mw {

namespace {

// The localised first line for a reason; the second line names the folder.
std::string Headline(const std::string& reason) {
    const bool locked = reason.find("another copy") != std::string::npos;
    const std::string key = locked ? "notice_save_locked" : "notice_save_failed";
    if (!LocalizationSystem::isInit) LocalizationSystem::Init();
    LocalizedText t = LocalizationSystem::GetLocalizedValue(key);
    return t.text.empty() ? reason : t.text;
}

}  // namespace

void SaveNotice::Awake() {
    instance = this;
    object().DontDestroyOnLoad();
}

void SaveNotice::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SaveNotice::Update() {
    if (showFor_ > 0.f) {
        showFor_ -= Time::unscaledDeltaTime;
        if (showFor_ <= 0.f) {
            shown_.clear();
            if (band) band->SetActive(false);
        }
    }
    nextCheck_ -= Time::unscaledDeltaTime;
    if (nextCheck_ > 0.f) return;
    nextCheck_ = 0.5f;
    const std::string reason = SaveFile::Notice();
    if (reason.empty() || reason == lastReason_) return;
    lastReason_ = reason;
    LocalizedText headline{Headline(reason), std::nullopt};
    const std::string& dir = Storage::DataDir();
    shown_ = headline.text + "\n" + (dir.empty() ? reason : dir);
    if (message) {
        message->text = shown_;
        message->font = FontFix::FontFor(LocalizationSystem::CurrentFont());
    }
    if (band) band->SetActive(true);
    showFor_ = kShowSeconds;
}

}  // namespace mw
