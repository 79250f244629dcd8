// Scene data of the menu scene (build index 0, "MainScene"): the header, the tab bar, the four
// pages, the pop-ups and the loading panel, wired to the menu's store and controller.
#pragma once

namespace mw {

class MainMenu;

// The menu's layout, on a 1080 x 2160 reference canvas (units are pixels on a 1080-wide screen).
namespace MenuLayout {
inline constexpr float kHeaderHeight = 260.f;
inline constexpr float kTabBarHeight = 220.f;
inline constexpr float kTabRaise = 32.f;  // how far the active tab stands above the others
}  // namespace MenuLayout

// Builds the scene: the menu controller first, then the save managers, then the localisation
// system, so each finds what it reads when it is created. Replaces an older menu store.
void BuildMenuScene();

}  // namespace mw
