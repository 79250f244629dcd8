// meteorward-verify: plays one submitted game again, headless, with the game's own simulation,
// and prints the score it makes, for the leaderboard server's verified boards. The server runs it
// in a sandbox (limits on time and memory, no network, an empty folder), one game per process.
//
//   meteorward-verify [--scene N] [--seed S] < REPLAY      (standard input: a regular file)
//
// Prints one line: "ok score=N scene=N seed=S" or "refused REASON". Exit 0 either way; any other
// end (a limit hit, a crash) is the server's to report.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "game/replay/ReplayFile.h"

namespace {

int Refuse(const std::string& why) {
    std::cout << "refused " << why << std::endl;
    return 0;
}

std::string Field(const std::string& line, const std::string& key) {
    size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return {};
    at += key.size() + 2;
    return line.substr(at, line.find(' ', at) - at);
}

}  // namespace

int main(int argc, char** argv) {
    int32_t scene = 0;
    bool seedGiven = false;
    uint64_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--scene" && i + 1 < argc) scene = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
        else if (arg == "--seed" && i + 1 < argc) {
            seed = std::strtoull(argv[++i], nullptr, 10);
            seedGiven = true;
        } else {
            std::cerr << "usage: meteorward-verify [--scene N] [--seed S] < REPLAY\n";
            return 2;
        }
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    ssize_t got;
    while ((got = read(0, buffer, sizeof buffer)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > mw::ReplayFile::kMaxFileBytes) return Refuse("the replay is larger than any replay");
    }
    mw::ReplayRead read = mw::ReplayFile::Decode(bytes);
    if (!read.file) return Refuse("the replay reader refused it: " + read.error);
    const mw::ReplayFile& file = *read.file;
    if (scene && file.scene != scene)
        return Refuse("the replay is a game of scene " + std::to_string(file.scene) + ", this board takes scene " +
                      std::to_string(scene));
    if (seedGiven && file.seed != seed) return Refuse("the replay's seed is not this board's seed");
    if (file.checksums.empty()) return Refuse("the replay carries no checksums");

    // The game plays it as --replay does, from standard input reopened as a file.
    mw::Options options;
    options.headless = true;
    options.replay = "/proc/self/fd/0";
    options.dataDir = ".";
    std::string result;
    mw::RunHooks hooks;
    hooks.result = [&result](const std::string& line) { result = line; };
    if (mw::RunApp(options, hooks) != 0 || result.empty()) return Refuse("the game did not play the replay");
    const std::string replay = Field(result, "replay"), score = Field(result, "score");
    if (replay != "ok")
        return Refuse(replay == "diverged" ? "the replay diverges from its checksums at frame " + Field(result, "frame")
                                           : "the replay could not be checked (" + replay + ")");
    if (score.empty()) return Refuse("the replay has no score");
    std::cout << "ok score=" << score << " scene=" << file.scene << " seed=" << file.seed << std::endl;
    return 0;
}
