// The test backend: a fixed 1/60 s frame, touches from a script, recorded sounds, no window.
//
// Contract: owns its recorder and its queued input; everything pushed is delivered in order with
// the next Poll (or the scripted frame), then forgotten. Frame time is what `frameSeconds` says,
// never the wall clock, so the same script gives the same game on every machine.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Backend.h"
#include "engine/audio/AudioDevice.h"

namespace mw {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(int screenWidth = 1080, int screenHeight = 2160);

    bool headless() const override { return true; }
    void Poll(BackendEvents& out) override;
    double FrameSeconds() override { return frameSeconds; }
    void Present() override {}
    AudioDevice& audio() override { return recorder; }

    // Delivered with the next frame's events.
    void Push(TouchEvent e) { queued_.push_back(e); }
    // Screen points: a finger down, moved, up (pixels from the lower-left corner).
    void Down(int64_t finger, float x, float y) { Push({finger, TouchEvent::Kind::Down, {x, y}}); }
    void Move(int64_t finger, float x, float y) { Push({finger, TouchEvent::Kind::Move, {x, y}}); }
    void Up(int64_t finger, float x, float y) { Push({finger, TouchEvent::Kind::Up, {x, y}}); }
    // Delivered with the events of the given frame number (Time::frameCount after it starts).
    void Script(int64_t frame, TouchEvent e) { script_[frame].push_back(e); }
    // Mouse-wheel notches delivered with the next frame (positive: away from the user).
    void Scroll(float notches) { scroll_ += notches; }
    void RequestPause(bool paused) { pause_ = paused; }
    // The back key, delivered with the next frame's events as the window's Escape is.
    void PressBack() { back_ = true; }
    void RequestQuit() { quit_ = true; }
    // The window's close button, delivered with the next frame's events.
    void RequestClose() { close_ = true; }
    // A new screen size from the next frame on, as a resized window gives.
    void Resize(int screenWidth, int screenHeight) {
        width_ = screenWidth;
        height_ = screenHeight;
    }

    double frameSeconds = 1.0 / 60.0;
    RecordingAudio recorder;

private:
    int width_, height_;
    std::vector<TouchEvent> queued_;
    std::map<int64_t, std::vector<TouchEvent>> script_;
    std::optional<bool> pause_;
    float scroll_ = 0;
    bool quit_ = false;
    bool close_ = false;
    bool back_ = false;
};

}  // namespace mw
