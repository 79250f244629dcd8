// Runs the game: picks the backend, builds the first scene, loops, prints the headless result.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

namespace mw {

// Extra `key=value` fields for the result line, added by the game's systems.
void AddResultField(std::string key, std::function<std::string()> value);

// The window build's log file in the data folder.
inline constexpr const char* kLogFileName = "meteorward.log";

// For code that runs the game inside its own process (tests, benchmarks): the command line's own
// loop, replay deck and seeding, with a look after every frame.
struct RunHooks {
    // After every frame; returning false ends the run there, as --game-seconds does.
    std::function<bool()> afterFrame;
    // Once the run has ended, with its scene and results still in place.
    std::function<void()> atEnd;
    // Takes the result line instead of standard output.
    std::function<void(const std::string&)> result;
};

// Returns the process exit status.
int RunApp(const Options& options, const RunHooks& hooks = {});
int Main(const std::vector<std::string>& args);

}  // namespace mw
