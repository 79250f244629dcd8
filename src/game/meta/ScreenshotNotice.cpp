/*
 * Compares the running count of screenshots with the last one seen on each update, and a
 * difference fills the band and starts its timer. Later updates run the timer down in unscaled
 * time, then clear the text and hide the band.
 */
#include "game/meta/ScreenshotNotice.h"

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/device/Screenshots.h"
#include "engine/ui/Text.h"
#include "game/localisation/FontFix.h"
#include "game/localisation/LocalizationSystem.h"

namespace mw {

void ScreenshotNotice::Awake() {
    object().DontDestroyOnLoad();
    // Starting from the current count keeps earlier screenshots from being announced.
    seen_ = Screenshots::taken;
    if (band) band->SetActive(false);
}

void ScreenshotNotice::Update() {
    if (Screenshots::taken != seen_) {
        seen_ = Screenshots::taken;
        const bool saved = !Screenshots::lastPath.empty();
        const LocalizedText headline =
            LocalizationSystem::GetLocalizedValue(saved ? "notice_screenshot" : "notice_screenshot_failed");
        shown_ = headline.text + (saved ? "\n" + Screenshots::lastPath : "");
        if (message) {
            message->text = shown_;
            if (headline.fontIndex) message->font = FontFix::FontFor(*headline.fontIndex);
        }
        if (band) band->SetActive(true);
        showFor_ = kShowSeconds;
        // A new screenshot replaces the shown text and restarts the full time.
        return;
    }
    if (showFor_ <= 0.f) return;
    showFor_ -= Time::unscaledDeltaTime;
    if (showFor_ > 0.f) return;
    shown_.clear();
    if (band) band->SetActive(false);
}

}  // namespace mw
