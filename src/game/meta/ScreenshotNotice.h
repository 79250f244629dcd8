// Says where a screenshot the player took went (or that it could not be saved): a band near the
// top of the screen over every scene, for a few seconds.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace mw {

class Object;
class Text;

class ScreenshotNotice : public Component, public Singleton<ScreenshotNotice> {
public:
    static constexpr float kShowSeconds = 4.f;  // unscaled

    // Required: the band that shows and hides, and its text.
    Object* band = nullptr;
    Text* message = nullptr;

    void Awake() override;
    void Update() override;

    // What is shown now, empty while hidden (tests read it).
    const std::string& shown() const { return shown_; }

private:
    uint64_t seen_ = 0;
    float showFor_ = 0.f;
    std::string shown_;
};

}  // namespace mw
