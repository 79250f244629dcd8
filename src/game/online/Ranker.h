// One row of a world ranking board: rank, tier emblem, name, score, and for a score the board
// played itself a verified mark and a Watch button.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace mw {

class Image;
class Object;
class Text;

class Ranker : public Component {
public:
    // Set in the scene.
    Text* rankText = nullptr;
    Text* usernameText = nullptr;
    Text* scoreText = nullptr;
    Image* tierImage = nullptr;
    Object* verifiedMark = nullptr;
    Object* watchButton = nullptr;

    // What the row shows: its board and the id of the board's replay of it (empty: none).
    int32_t board = 0;
    std::string replayId;
};

}  // namespace mw
