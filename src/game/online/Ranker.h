// One row of a world ranking board: rank, name, score and tier emblem.
#pragma once

#include "engine/Component.h"

namespace mw {

class Image;
class Text;

class Ranker : public Component {
public:
    // Set in the scene.
    Text* rankText = nullptr;
    Text* usernameText = nullptr;
    Text* scoreText = nullptr;
    Image* tierImage = nullptr;
};

}  // namespace mw
