// Scene data of the skill objects that pools hold: the black hole with its sub-effects and
// bubbles, a spare bubble, the three-cushion sphere and the freeze field.
#pragma once

#include "engine/Scene.h"

namespace mw::SkillTemplates {

// Trigger radii in world units at scale 1.
inline constexpr float kBlackholeRadius = 32.f;
inline constexpr float kThreeCushionRadius = 6.f;
inline constexpr float kFreezeRadius = 16.f;

Template BlackholeTemplate();
Template BlackholeBubbleTemplate();
Template ThreeCushionTemplate();
Template FreezeTemplate();

}  // namespace mw::SkillTemplates
