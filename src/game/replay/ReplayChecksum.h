// A checksum of the state of the game in play, stored in replays every 60 frames: two runs that
// agree on it have drawn the same random numbers, score, lives, level and kills, and have their
// meteorites and weapon ends in the same places.
#pragma once

#include <cstdint>

namespace mw {

uint32_t GameStateChecksum();

}  // namespace mw
