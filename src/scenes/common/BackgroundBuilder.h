// Scene data of the space backdrop behind a scene: the backdrop sprite with its clouds, ship and
// comet, kept moving by a BackgroundManager.
#pragma once

namespace mw {

class BackgroundManager;

namespace BackgroundBuilder {

struct Options {
    float scale = 1;         // world units per backdrop unit
    float depth = 50;        // z of the backdrop (behind everything)
    bool backgroundMoving = false;  // the backdrop drifts up and down instead of its clouds drifting
    bool ship = true;
    bool comet = true;
};

// Builds the backdrop root "Background" and its manager. Call inside the scene's build.
BackgroundManager& Build(const Options& options);

}  // namespace BackgroundBuilder
}  // namespace mw
