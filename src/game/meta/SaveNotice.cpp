#include "game/meta/SaveNotice.h"

#include <optional>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/ui/Text.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/SaveFile.h"

namespace mw {

namespace {

std::string Localised(const std::string& key, const std::string& fallback) {
    if (!LocalizationSystem::isInit) LocalizationSystem::Init();
    LocalizedText t = LocalizationSystem::GetLocalizedValue(key);
    return t.text.empty() ? fallback : t.text;
}

// The localised first line for a reason; the second line names the folder.
std::string Headline(const std::string& reason) {
    const bool locked = reason.find("another copy") != std::string::npos;
    return Localised(locked ? "notice_save_locked" : "notice_save_failed", reason);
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
    // Saving being off matters most: it is told as soon as it is known, over anything shown.
    const std::string reason = SaveFile::Notice();
    if (!reason.empty() && reason != lastReason_) {
        lastReason_ = reason;
        const std::string& dir = Storage::DataDir();
        Show(reason, Headline(reason) + "\n" + (dir.empty() ? reason : dir));
        return;
    }
    // A damaged file that was kept aside is told once, each in its turn.
    if (showFor_ > 0.f) return;
    if (std::optional<SaveFile::Recovery> r = SaveFile::TakeRecovery())
        Show(r->reason, Localised(r->key, r->reason) + "\n" + r->kept);
}

void SaveNotice::Show(const std::string& reason, std::string text) {
    Log::Write("Save notice: " + reason);
    shown_ = std::move(text);
    if (message) {
        message->text = shown_;
        message->font = FontFix::FontFor(LocalizationSystem::CurrentFont());
    }
    if (band) band->SetActive(true);
    showFor_ = kShowSeconds;
}

}  // namespace mw
