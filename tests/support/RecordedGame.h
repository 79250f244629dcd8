// Games for the verified board's tests: one recorded by the game itself with the score its
// replay makes, and a look at whether a server is playing one.
#pragma once

#include "support/BoardProcess.h"

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace board::test {

using mw::test::BoardProcess;

struct Recorded {
    std::string bytes;
    int score = -1;  // -1: the game did not record or replay it
};

// A game of `scene` on `seed` in which nobody touches anything, `seconds` of game time long,
// recorded by the game itself, and the score the game says it makes when it plays the replay back.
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

// Whether a child of process `parent` runs the replay checker now.
inline bool ChecksAReplay(pid_t parent) {
    const std::string tasks = "/proc/" + std::to_string(parent) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* task = readdir(dir)) {
        if (found || task->d_name[0] == '.') continue;
        std::ifstream children(tasks + "/" + task->d_name + "/children");
        for (pid_t child; !found && children >> child;) {
            std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
            std::string name;
            std::getline(comm, name);
            found = name.rfind("meteorward-veri", 0) == 0;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace board::test
