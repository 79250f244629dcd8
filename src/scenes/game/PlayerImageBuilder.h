// Scene data of the player image: which weapon ends, beams and sub-weapon pieces of a game scene
// show the equipped items, and the image tables by item id.
#pragma once

#include "scenes/game/CoreBuilder.h"

namespace mw {

class PlayerImageManager;

namespace PlayerImageBuilder {

// Adds the "PlayerImageManager" object for the core objects (and their sub-weapon and third
// party). Call inside the scene's build, after the core.
PlayerImageManager& Build(const CoreBuilder::CoreObjects& core);

}  // namespace PlayerImageBuilder
}  // namespace mw
