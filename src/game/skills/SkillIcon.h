// One learnt skill in the pause panel's list: its icon and its level.
#pragma once

#include "engine/Component.h"

namespace mw {

class Image;
class Text;

class SkillIcon : public Component {
public:
    Image* icon = nullptr;  // scene
    Text* level = nullptr;  // scene
};

}  // namespace mw
