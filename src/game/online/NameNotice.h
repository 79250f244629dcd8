// The texts that tell a player why a display name cannot go up to the world rankings.
#pragma once

#include <string>

#include "shared/PlayerName.h"

namespace mw {

// The localisation key of a short line naming the fault, as the settings page shows it under the
// name ("name_fault_control"); empty for Fault::None.
std::string NameFaultKey(names::Fault fault);
// The key of the pop-up that says the scores were not sent because of the name, and why.
std::string UploadRefusedKey(names::Fault fault);

}  // namespace mw
