// The desktop backend: window, renderer, mouse and touch, fonts, mixer.
//
// Contract: main thread only, one per process. It owns the window, the renderer, the fonts and the
// mixer, and frees them when destroyed. Poll reads every pending window event; coordinates it
// reports are play-area points (PlayArea.h). Nothing here reaches the game but through Backend.
#pragma once

#include <memory>
#include <string>

#include "engine/Backend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/sdl/WindowPlacement.h"

namespace mw {

class SdlBackend final : public Backend {
public:
    // Opens the window; nullptr (with a log line) when no display or renderer can be had.
    static std::unique_ptr<SdlBackend> Create();
    ~SdlBackend() override;

    bool headless() const override { return false; }
    void Poll(BackendEvents& out) override;
    double FrameSeconds() override;
    void Present() override;
    AudioDevice& audio() override;
    void FixPlayArea(int width, int height) override;
    // SDL's text input: typed text and the input method's composition while on; on a phone the
    // platform's screen keyboard shows with it.
    void SetTextInput(bool on, Rect area) override;
    // What drawing the last frame took: commands in its draw list, calls into the renderer that
    // draw, and switches from one texture to another between them.
    struct FrameStats {
        int commands = 0, drawCalls = 0, textureChanges = 0;
    };
    FrameStats lastFrameStats() const;
    // Writes the play area of the last frame drawn as a PNG; false (logged) on failure.
    bool SaveScreenshot(const std::string& path);
    // What F12 does: the last frame as a PNG in the data folder's screenshots folder, named by the
    // local time; Screenshots tells the game where it went.
    void TakeScreenshot();
    // The window's place and size (its windowed ones while it fills the screen), and putting a
    // kept one back: a size the display cannot show is made smaller, a place off every display
    // is centred.
    WindowPlacement Placement() const;
    void Restore(const WindowPlacement& p);
    // Resizes the window as a player would (tools and window tests); the play area follows at
    // the next poll.
    void ResizeWindow(int width, int height);
    // Queues a press and release of the key SDL names so ("F11", "Escape"), as the window
    // system would send them; the next poll handles them (tools and window tests).
    void PressKey(const std::string& name);
    // Half of that: the key goes down (and stays held) or comes up.
    void SendKey(const std::string& name, bool down);
    // Queues text as the window system's text input sends it: committed (in events of at most 31
    // bytes, cut between characters), or as the input method's composition (tools and tests).
    void TypeText(const std::string& text);
    void ComposeText(const std::string& text);

private:
    struct Impl;
    SdlBackend();
    std::unique_ptr<Impl> impl_;
};

}  // namespace mw
