// Feeds arbitrary bytes to the reader of a downloaded world ranking, and every name it yields to
// the row's name shortener: what comes back must hold what the rows rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/online/RankingText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int32_t kTiers = 7;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto list = mw::ParseRankingText(text, kTiers);
    // Every entry comes from a line of its own.
    size_t lines = 1;
    for (char c : text) lines += c == '\n';
    if (list.size() > lines) std::abort();
    for (const auto& h : list) {
        if (h.tier < 0 || h.tier >= kTiers) std::abort();
        if (h.username.size() > size) std::abort();
        std::string shown = mw::RankingDisplayName(h.username);
        // At most the name's bytes plus the three of the ellipsis, and never a control character.
        if (shown.size() > h.username.size() + 3) std::abort();
        for (char c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    }
    return 0;
}
