// Scene data of the tutorial's own HUD: the text box that explains each stage and the skip button.
#pragma once

namespace mw {

class Object;
class TutorialManager;

namespace TutorialHud {

// Canvas units of the text box's side margins and height, and of its text's line height (the
// HUD canvas is 180 units wide on a tall phone, more on a wider one).
inline constexpr float kBoxMargin = 4.f;
inline constexpr float kBoxHeight = 46.f;
inline constexpr float kTextSize = 8.f;

// Builds both on the HUD canvas `root` and wires them to `tm`.
void Build(TutorialManager& tm, Object* root);

}  // namespace TutorialHud
}  // namespace mw
