// A game recorded by the game itself for the leaderboard server's tests, and the score the game
// says it makes when it plays the replay back.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "support/BoardProcess.h"

namespace mw::test {

struct Recorded {
    std::string bytes;
    int score = -1;  // -1: the game did not record or replay it
};

// A game of `scene` on `seed` in which nobody touches anything, `seconds` of game time long.
inline Recorded Record(const std::string& dir, int scene, uint64_t seed, int seconds = 400) {
    const std::string name = "scene" + std::to_string(scene) + "-" + std::to_string(seed);
    const std::string file = dir + "/" + name + ".replay";
    const std::string game = std::string(METEORWARD_GAME_EXE) + " --headless --data-dir '" + dir + "/data-" + name + "'";
    Recorded r;
    if (BoardProcess::Shell(game + " --scene " + std::to_string(scene) + " --seed " + std::to_string(seed) +
                            " --game-seconds " + std::to_string(seconds) + " --record '" + file + "'")
            .exitCode != 0)
        return r;
    std::ifstream in(file, std::ios::binary);
    r.bytes.assign(std::istreambuf_iterator<char>(in), {});
    std::string line = BoardProcess::Shell(game + " --replay '" + file + "'").out;
    size_t at = line.find(" score=");
    if (at != std::string::npos && line.find("replay=ok") != std::string::npos) r.score = std::stoi(line.substr(at + 7));
    return r;
}

}  // namespace mw::test
