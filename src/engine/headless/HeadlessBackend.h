// The test backend: a fixed 1/60 s frame, touches from a script, recorded sounds, no window.
//
// Contract: owns its recorder and its queued input; everything pushed is delivered in order with
// the next Poll (or the scripted frame), then forgotten. Frame time is what `frameSeconds` says,
// never the wall clock, so the same script gives the same game on every machine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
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
    // Typing, delivered with the next frame's events as the window's text input gives it, and only
    // while text input is on (as the window drops text typed while no field has the keyboard).
    void Type(const std::string& text) { text_.typed += text; }
    void Compose(const std::string& text) {
        text_.composed = true;
        text_.composing = text;
    }
    void Erase(int times = 1) {
        for (int i = 0; i < times; ++i) mw::Erase(text_);
    }
    void Submit() { text_.submitted = true; }
    // Whether a field has asked for the keyboard, and where.
    bool textInputOn() const { return textInputOn_; }
    Rect textInputArea() const { return textInputArea_; }
    void SetTextInput(bool on, Rect area) override {
        textInputOn_ = on;
        textInputArea_ = area;
    }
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
    TextEvents text_;
    bool textInputOn_ = false;
    Rect textInputArea_{};
};

}  // namespace mw
