// Plays a sprite's numbered frames on the sprite renderer of the same object, looping or once.
//
// Contract: it advances only while its object is live, in scaled time unless asked for real
// time, and starts from the first frame whenever it becomes live; it writes to the renderer (or
// image) of its own object only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace mw {

class Image;
class SpriteRenderer;
struct SpriteInfo;

class SpriteAnimator : public Component {
public:
    enum class LoopMode { FromSprite, Loop, Once };

    SpriteAnimator() = default;
    explicit SpriteAnimator(std::string spriteName) : sprite(std::move(spriteName)) {}

    // Played from its first frame whenever the component becomes live; empty plays nothing.
    std::string sprite;
    // Frames per second; 0 takes the catalogue's rate.
    float fps = 0;
    LoopMode loop = LoopMode::FromSprite;
    // When a one-shot ends, deactivate the object (pooled effects return to their pool).
    bool deactivateOnEnd = false;
    // Runs on real time instead of scaled time (menus shown while the game is paused).
    bool unscaledTime = false;

    // Starts the named sprite from its first frame.
    void Play(const std::string& name);
    // Holds the current frame.
    void Stop();
    bool playing() const { return playing_; }
    // A one-shot has shown its last frame for its full time.
    bool finished() const { return finished_; }
    int frame() const { return frame_; }
    // Seconds (scaled, or real with unscaledTime) since the current sprite started.
    double elapsed() const { return elapsed_; }

    void OnEnable() override;
    void Update() override;

private:
    SpriteRenderer* Renderer();
    // A UI image is animated the same way when the object has no sprite renderer.
    Image* UiImage();
    void ShowFrame(const std::string& name, int frame);
    const SpriteInfo& Info();

    SpriteRenderer* renderer_ = nullptr;
    Image* image_ = nullptr;
    std::string current_;
    // The catalogue's entry for current_, looked up once per sprite rather than every frame.
    const SpriteInfo* info_ = nullptr;
    int infoGeneration_ = -1;
    double elapsed_ = 0;
    int64_t startFrame_ = -1;
    int frame_ = 0;
    bool playing_ = false;
    bool finished_ = false;
};

}  // namespace mw
