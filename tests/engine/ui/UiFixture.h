// A live scene with a canvas, driven frame by frame with scripted fingers and wheel notches.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Backend.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace mw::test {

// The headless backend plus mouse wheel notches, which it does not script.
class WheelBackend final : public Backend {
public:
    WheelBackend(int w, int h) : inner(w, h) {}
    bool headless() const override { return true; }
    void Poll(BackendEvents& out) override {
        inner.Poll(out);
        out.scroll = scroll;
        scroll = 0;
    }
    double FrameSeconds() override { return inner.FrameSeconds(); }
    void Present() override {}
    AudioDevice& audio() override { return inner.audio(); }

    HeadlessBackend inner;
    float scroll = 0;
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetAll();
        StartScreen(1080, 2160);
    }
    void TearDown() override {
        Runtime::ResetAll();
        runtime.reset();
        backend.reset();
    }
    void StartScreen(int w, int h) {
        runtime.reset();
        backend = std::make_unique<WheelBackend>(w, h);
        runtime = std::make_unique<Runtime>(*backend);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) runtime->Frame();
    }
    void Tap(float x, float y, int64_t finger = 0) {
        backend->inner.Down(finger, x, y);
        Frames();
        backend->inner.Up(finger, x, y);
        Frames();
    }
    // Down at `from`, then `steps` moves in equal parts to `to` (a frame each), then up there.
    void Drag(Vec2 from, Vec2 to, int steps = 10, int64_t finger = 0) {
        backend->inner.Down(finger, from.x, from.y);
        Frames();
        for (int i = 1; i <= steps; ++i) {
            Vec2 p = Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
            backend->inner.Move(finger, p.x, p.y);
            Frames();
        }
        backend->inner.Up(finger, to.x, to.y);
        Frames();
    }
    void Wheel(float notches) {
        backend->scroll = notches;
        Frames();
    }

    // A UI rect under `parent` with the given layout.
    static RectTransform& MakeRect(const char* name, Object* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                   Vec2 sizeDelta, Vec2 anchoredPosition = {}) {
        RectTransform& rt = RectTransform::Create(name, parent);
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(anchoredPosition);
        return rt;
    }
    // A centred rect of `size` whose lower-left corner is at `lowerLeft` in a 1:1 canvas.
    static RectTransform& MakeBox(const char* name, Object* parent, Vec2 lowerLeft, Vec2 size) {
        return MakeRect(name, parent, {0, 0}, {0, 0}, {0, 0}, size, lowerLeft);
    }

    std::unique_ptr<WheelBackend> backend;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace mw::test
