// What every game scene holds around its mode's core: the store when a game starts without the
// menu, localisation, camera, background, camera shake, the pools and the result probe.
#pragma once

#include "engine/Object.h"
#include "engine/Scene.h"
#include "game/enemies/spawn/SpawnDirectorBase.h"
#include "scenes/game/CoreBuilder.h"

namespace mw {

namespace ModeScene {

// The frame rate every scene asks for.
void SetFrameRate();

// Before the core: the menu's store with both files loaded when no menu scene came first (a game
// started straight in its scene then settles and saves as one started from the menu), then the
// localisation, the camera, the background and the camera shake.
void AddSurroundings();

// After the core: the player's equipped looks, every pool of the scene (the speed mode's
// meteorites or the original mode's), then the probe of the headless result line.
void AddAroundCore(const CoreBuilder::CoreObjects& core, bool speedMode);

// The spawn director, with the meteorite pictures it picks from.
void AddDirector(SpawnDirectorBase& director);

// A whole game scene at 60 frames a second: surroundings, the core `buildCore` makes, what goes
// around it, and the spawn director of type `Director` on an object named `directorName`.
template <class Director>
void Build(CoreBuilder::CoreObjects (*buildCore)(), bool speedMode, const char* directorName) {
    SetFrameRate();
    AddSurroundings();
    CoreBuilder::CoreObjects core = buildCore();
    AddAroundCore(core, speedMode);
    AddDirector(CreateObject(directorName).template Add<Director>());
}

}  // namespace ModeScene
}  // namespace mw
