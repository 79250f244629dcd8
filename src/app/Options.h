// The command line of the game executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mw {

struct Options {
    bool headless = false;
    uint64_t seed = 0;
    bool seedGiven = false;
    int scene = 0;
    bool autoplay = false;
    // The bot lets go of the weapon ends this many game seconds into each game, so games end by
    // themselves (menu sessions that must see results and recorded ends).
    std::optional<double> botLetsGo;
    // In a menu session, the bot watches the best verified game of the original board to its
    // results, and the run ends there.
    bool botWatches = false;
    bool botDaily = false;  // in the menu, the bot plays the daily challenge instead of the mode cards
    std::optional<double> gameSeconds;
    std::string dataDir;
    std::string onlineSettings;  // the online settings file; empty: the data folder's online.ini
    std::string screenshot;
    bool verbose = false;
    // Window: the first game seconds are played at full speed without drawing (late-game pictures).
    std::optional<double> fastForward;
    std::string record;  // --record: the file each game played is written to
    std::string replay;  // --replay: the replay to play instead of a game
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace mw
