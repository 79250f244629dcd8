#include "scenes/DemoScene.h"

#include "engine/Scene.h"

namespace mw {

void BuildDemoScene() { CreateObject("Demo"); }

}  // namespace mw
