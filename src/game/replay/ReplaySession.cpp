/*
 * Hands out the encoded recording through the installed finisher, only while recording.
 */
#include "game/replay/ReplaySession.h"

namespace mw {

std::optional<std::vector<uint8_t>> ReplaySession::FinishRecording() {
    if (state_ != State::Recording || !finisher) return std::nullopt;
    return finisher();
}

}  // namespace mw
