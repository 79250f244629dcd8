// The error pop-up's flash: the message turns red and white four times at 0.04 s, then the close
// button shows. Shared by the menu and the result panel.
#pragma once

#include "engine/Sequence.h"

namespace mw {

class Object;
class Text;

Sequence ErrorFlash(Text* message, Object* closeButton);

}  // namespace mw
