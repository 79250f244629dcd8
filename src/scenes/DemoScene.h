// A small scene that shows the runtime working: moving sprites, a trigger, UI widgets, a tween.
#pragma once

namespace mw {

void BuildDemoScene();

}  // namespace mw
