/*
 * Turns elapsed time into a frame index and writes it, with the sprite name, to the object's
 * sprite renderer or, failing that, its UI image. Play resets the clock and shows frame 0. Update
 * then works the frame out from the total time instead of stepping it, so a slow game frame skips
 * pictures and the animation keeps its pace.
 */
#include "engine/render/SpriteAnimator.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace mw {

SpriteRenderer* SpriteAnimator::Renderer() {
    if (!renderer_) renderer_ = object().Get<SpriteRenderer>();
    return renderer_;
}

Image* SpriteAnimator::UiImage() {
    if (!image_ && !renderer_) image_ = object().Get<Image>();
    return image_;
}

void SpriteAnimator::ShowFrame(const std::string& name, int frame) {
    if (SpriteRenderer* r = Renderer()) {
        r->sprite = name;
        r->frame = frame;
    } else if (Image* i = UiImage()) {
        i->sprite = name;
        i->frame = frame;
    }
}

// The kept pointer leads into the catalogue's map, which a reload clears, so a changed generation
// forces a new lookup, as does Play with another name.
const SpriteInfo& SpriteAnimator::Info() {
    if (!info_ || infoGeneration_ != SpriteCatalog::generation()) {
        info_ = &SpriteCatalog::Get(current_);
        infoGeneration_ = SpriteCatalog::generation();
    }
    return *info_;
}

void SpriteAnimator::Play(const std::string& name) {
    if (name != current_) info_ = nullptr;
    current_ = name;
    elapsed_ = 0;
    frame_ = 0;
    playing_ = true;
    finished_ = false;
    // The frame it starts in shows the first picture; time counts from the next frame on.
    startFrame_ = Time::frameCount;
    ShowFrame(name, 0);
}

void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::OnEnable() {
    if (!sprite.empty()) Play(sprite);
}

void SpriteAnimator::Update() {
    if (!playing_ || Time::frameCount == startFrame_) return;
    const SpriteInfo& info = Info();
    float rate = fps > 0 ? fps : info.fps;
    elapsed_ += unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    if (rate <= 0) return;  // a still: nothing to time
    bool loops = loop == LoopMode::Loop || (loop == LoopMode::FromSprite && info.loop);
    // A small tolerance so frame times that add up to an exact boundary land on it.
    auto step = static_cast<int64_t>(std::floor(elapsed_ * rate + 1e-6));
    if (loops) {
        // With 4 frames at 12 per second, 0.5 s gives step 6 and frame 6 % 4 = 2; a one-shot would
        // have ended at step 4, holding frame 3.
        frame_ = static_cast<int>(step % info.frames);
    } else if (step >= info.frames) {
        frame_ = info.frames - 1;
        playing_ = false;
        finished_ = true;
    } else {
        frame_ = static_cast<int>(step);
    }
    ShowFrame(current_, frame_);
    // Comes last, so the final picture and the finished state are already set when the object goes
    // inactive.
    if (finished_ && deactivateOnEnd) object().SetActive(false);
}

}  // namespace mw
