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

// Returns the process exit status.
int RunApp(const Options& options);
int Main(const std::vector<std::string>& args);

}  // namespace mw
