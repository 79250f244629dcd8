// Games for the verified board's tests: one recorded by the game itself with the score its
// replay makes, and a look at whether a server is playing one.
#pragma once

#include "support/BoardProcess.h"

#include <dirent.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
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

// Whether a process whose parent is `parent` runs the replay checker now.
inline bool ChecksAReplay(pid_t parent) {
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    bool found = false;
    while (dirent* entry = readdir(proc)) {
        if (found || entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (command) state ppid ...": the command may hold blanks, so read after its ")".
        size_t close = line.rfind(')');
        if (close == std::string::npos || line.find("(meteorward-veri") == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        found = ppid == parent;
    }
    closedir(proc);
    return found;
}

}  // namespace board::test
