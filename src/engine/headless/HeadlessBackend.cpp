/*
 * Feeds pushed and scripted input to the engine one poll at a time, and sets the screen size,
 * without a window.
 */
#include "engine/headless/HeadlessBackend.h"

#include "engine/Screen.h"
#include "engine/Time.h"

namespace mw {

HeadlessBackend::HeadlessBackend(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight) {
    Screen::width = width_;
    Screen::height = height_;
}

void HeadlessBackend::Poll(BackendEvents& out) {
    Screen::width = width_;
    Screen::height = height_;
    out.touches.swap(queued_);
    queued_.clear();
    // The frame being polled for is not counted yet: events scripted for frame 5 go out while
    // frameCount is 4, after the pushed ones.
    auto it = script_.find(Time::frameCount + 1);
    if (it != script_.end()) {
        out.touches.insert(out.touches.end(), it->second.begin(), it->second.end());
        script_.erase(it);
    }
    out.scroll = scroll_;
    scroll_ = 0;
    out.appPaused = pause_;
    pause_.reset();
    out.quit = quit_;
    out.close = close_;
    close_ = false;
    out.back = back_;
    back_ = false;
    if (textInputOn_) out.text = std::move(text_);
    text_ = {};
}

}  // namespace mw
