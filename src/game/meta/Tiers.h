// The player's tiers as the screens show them: each tier's emblem and its name in the current
// language. The header, the class guide, the result panels and the ranking rows read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/meta/PlayerStore.h"

namespace mw {

class Text;

namespace tiers {

// The English design names, shown when the localisation table has no "tier_{t}".
inline constexpr std::array<std::string_view, PlayerStore::kTierCount> kNames{
    "novice", "intermediate", "expert", "artisan", "master", "overlord", "GOD"};
inline constexpr std::array<std::string_view, PlayerStore::kTierCount> kSprites{
    "tier_0", "tier_1", "tier_2", "tier_3", "tier_4", "tier_5", "tier_6"};

// A new tier is one more entry in each table and its thresholds in PlayerStore; a tier left out
// fails the build here.
constexpr bool EveryEntryFilled(const std::array<std::string_view, PlayerStore::kTierCount>& table) {
    for (std::string_view s : table)
        if (s.empty()) return false;
    return true;
}
static_assert(EveryEntryFilled(kNames) && EveryEntryFilled(kSprites), "every tier has a name and an emblem");

// A tier value as shown: clamped to 0..top.
constexpr size_t Shown(int32_t tier) {
    return static_cast<size_t>(tier < 0 ? 0 : tier > PlayerStore::kTopTier ? PlayerStore::kTopTier : tier);
}
inline std::string Sprite(int32_t tier) { return std::string(kSprites[Shown(tier)]); }
// Writes a tier's name after `prefix` into a text in the current language, switching the text
// to the language's font.
void ShowName(Text* text, int32_t tier, const std::string& prefix = {});

}  // namespace tiers
}  // namespace mw
