// Text that came from a file or the network, made safe to put in a log line.
//
// Contract: a pure function of its argument; it keeps nothing and may be called from any thread.
#pragma once

#include <string>
#include <string_view>

namespace mw {

// Control characters (C0, DEL and the C1 range as UTF-8, where terminals read escape sequences)
// become \xNN, so a hostile name can neither break the line nor drive the terminal. Other UTF-8
// text (a Japanese or Korean player name) is kept as it is.
std::string LogEscaped(std::string_view text);

}  // namespace mw
