// The "replay" banner on the HUD of a watched game, with the viewer's controls: pause, 1x, 2x,
// 4x and back to the menu. It reads the viewer's own presses, which the replay deck keeps from the
// game, so the recorded touches pass through it and the viewer's never reach the game.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Wiring.h"

namespace mw {

class Image;
class Object;
class RectTransform;

class ReplayBanner : public Component, public Singleton<ReplayBanner> {
public:
    static constexpr std::array<int, 3> kSpeeds{1, 2, 4};

    // Scene references, all required: set by the builder.
    Object* bar = nullptr;  // what is shown while watching
    RectTransform* barRect = nullptr;
    Image* pauseButton = nullptr;
    std::array<Image*, 3> speedButtons{};  // 1x, 2x, 4x
    Image* leaveButton = nullptr;
    // Where the bar goes in the inverted layout, which moves the life and score panels down.
    RectTransform* negativePosition = nullptr;

    void CheckSceneReferences(Wiring::OnMissing onMissing = Wiring::Default());

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The controls, as the viewer's presses reach them.
    void TogglePause();
    void SetSpeed(int speed);
    void Leave();
    // A viewer's press at a play-area point: the control under it acts. False when none is there.
    bool Tap(float x, float y);

private:
    void Show();
};

}  // namespace mw
