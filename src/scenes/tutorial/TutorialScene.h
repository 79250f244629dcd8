// The tutorial scene (build index 3).
#pragma once

namespace mw {

void BuildTutorialScene();

}  // namespace mw
