// Scene data of the enemies: the templates of every pooled meteorite, bonus, laser, effect and
// text, their trigger sizes and layers, and the pools that hold them.
#pragma once

#include <cstdint>

#include "engine/Scene.h"

namespace mw {

class Object;

namespace EnemyTemplates {

// Physics layers of what the pools hold. Meteorites never pair with meteorites.
inline constexpr int kMeteoriteLayer = 8;
inline constexpr int kBonusLayer = 9;
inline constexpr int kEffectLayer = 10;  // effects and skill objects that hurt meteorites
inline constexpr int kLaserLayer = 11;
// The weapon ends belong here so that the enemy laser's ray passes them and stops only at the beam.
inline constexpr int kWeaponEndLayer = 12;

// Trigger radii in world units at scale 1.
inline constexpr float kSmallRadius = 6.f;
inline constexpr float kMiddleRadius = 10.f;
inline constexpr float kGiantRadius = 16.f;
inline constexpr float kBonusRadius = 7.f;
inline constexpr float kBigBangRadius = 32.f;
inline constexpr float kShockwaveRadius = 24.f;

// What the exotic laser's ray sees unless told otherwise: everything but meteorites, bonuses,
// effects, lasers and weapon ends, so it stops only at the weapon beam and the planet.
uint32_t DefaultLaserAttackMask();

// Meteorites: sprite names are the spawner's; these set the first picture of each size.
Template SmallMeteorite();
Template TutorialSmallMeteorite();
Template MiddleMeteorite();
Template GiantMeteorite();
Template HomingMeteoriteTemplate();
Template HighHomingMeteoriteTemplate();
Template DamageoriteTemplate();
Template LifeoriteTemplate();
Template ExoticLaserTemplate(uint32_t attackLayer);

// Effects and texts: a one-shot animation (or a rising text) that deactivates itself.
// `tag` and `radius` give the effect a trigger that hurts meteorites (radius 0: none).
Template Effect(const char* name, const char* sprite, const char* tag = nullptr, float radius = 0.f);
// A skill object's picture, tag and trigger, without behaviour of its own.
// A one-shot effect drawn on the HUD (play-area pixels) rather than in the world.
Template HudEffect(const char* name, const char* sprite);
Template FloatingText(const char* name, const char* sprite);
Template LifeIcon(const char* name, const char* sprite);

struct PoolOptions {
    // Where the life icons go (the HUD's life panel); null puts them under the pools' parent.
    Object* lifeParent = nullptr;
    uint32_t laserAttackMask = DefaultLaserAttackMask();
    bool willGrow = true;
    // The speed mode's meteorites and life bonus instead of the original mode's (no damage bonus).
    bool speedMode = false;
    // The tutorial's scene: its own straight meteorites instead of the original mode's five kinds.
    bool tutorial = false;
};

// Speed-mode meteorites: the same looks and triggers, one hit point and no hit-point bar.
Template SpeedSmallMeteorite();
Template SpeedMiddleMeteorite();
Template SpeedGiantMeteorite();
Template SpeedHomingMeteoriteTemplate();
Template SpeedHighHomingMeteoriteTemplate();
Template SpeedLifeoriteTemplate();

// Adds every enemy, effect, text, life-icon and skill-object pool of a game scene
// under `parent`, each with its template, and sets the layer pairs. Call inside the scene's build.
void AddGamePools(Object& parent, const PoolOptions& options = {});

}  // namespace EnemyTemplates
}  // namespace mw
