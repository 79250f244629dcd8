// Scene data of the game core: the planet, the weapon ends and beam, the player, the HUD with its
// panels, pause, countdown, info texts, loading and result screens, both layouts, and the stone
// cleaner, wired to their components.
#pragma once

#include "engine/Math.h"

namespace mw {

class Canvas;
class CircleCollider2D;
class GameManager;
class GameManagerBase;
class LevelUpPanel;
class Object;
class Planet;
class Player;
class ResultPanel;
class SpeedModeManager;
class SpeedPlayer;
class SpeedResultPanel;
class StoneCleaner;
class TutorialManager;
class TouchControl;
class WeaponController;
class WeaponEffect;

namespace CoreBuilder {

// Trigger radii and sizes in world units at scale 1.
inline constexpr float kWeaponEndRadius = 12.f;
inline constexpr Vec2 kBeamSize{64.f, 4.f};
inline constexpr float kPlanetRadius = 20.f;
inline constexpr float kStoneCleanerRadius = 36.f;
// Half the visible height in world units: on a 1:2 portrait screen the view is 480 x 960, so the
// ring (96) and the spawn ring (220) are both in sight.
inline constexpr float kCameraSize = 480.f;
// The HUD is laid out on a 180 x 360 canvas (six screen pixels per unit on a 1080-wide screen).
inline constexpr Vec2 kHudResolution{180.f, 360.f};

// Which mode's manager, level-up panel and end of game the core is built with: the original mode
// ends in the result panel; the tutorial has none, and adds its text box and skip button.
enum class CoreMode { Original, Tutorial };

struct CoreObjects {
    GameManager* gameManager = nullptr;            // the original mode's (or the tutorial's); null in the speed mode
    SpeedModeManager* speedModeManager = nullptr;  // the speed mode's; null in the original mode
    Planet* planet = nullptr;
    CircleCollider2D* planetCollider = nullptr;
    Object* weaponA = nullptr;
    Object* weaponB = nullptr;
    WeaponEffect* beam = nullptr;
    WeaponController* weaponController = nullptr;
    TouchControl* touchControl = nullptr;
    Player* player = nullptr;            // the original mode's
    SpeedPlayer* speedPlayer = nullptr;  // the speed mode's
    StoneCleaner* stoneCleaner = nullptr;
    LevelUpPanel* levelUpPanel = nullptr;
    ResultPanel* resultPanel = nullptr;       // original mode only
    SpeedResultPanel* speedResultPanel = nullptr;  // speed mode only
    TutorialManager* tutorialManager = nullptr;  // tutorial only (also in gameManager)
    Canvas* hud = nullptr;
    Object* lifeRow = nullptr;  // parent of the life and empty-life icons (the life pools' parent)
};

// Builds every core object of the game scene and wires them. Call inside the scene's build scope;
// the pools (life icons, effects) come from the enemies' scene data, with `lifeRow` as the parent
// of the life icons.
CoreObjects BuildCore(CoreMode mode = CoreMode::Original);

// The same for the speed mode: its manager, player and result panel; the life and score panels
// only; no level-up panel, skills, combo or info texts.
CoreObjects BuildSpeedCore();

// Camera centred on the planet.
void SetUpCamera();

}  // namespace CoreBuilder
}  // namespace mw
