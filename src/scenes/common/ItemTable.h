// Scene data of the cosmetic items, shared by the menu's shop and the game scenes' player image:
// twelve weapons and twelve beam effects, weapon i and effect i of the same rarity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mw::ItemTable {

inline constexpr int kItemCount = 12;
// Every rarity a box can draw has items: 0 normal 0-4, 1 rare 5-7, 2 unique 8-9, 3 legend 10-11.
inline constexpr std::array<int32_t, kItemCount> kRarity{0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3};

inline std::vector<std::string> Names(const char* prefix) {
    std::vector<std::string> out;
    for (int i = 0; i < kItemCount; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}
// The weapon ends' animation of weapon i (also its shop preview).
inline std::vector<std::string> WeaponImages() { return Names("weapon_"); }
// The beam's animation of effect i (also its shop preview).
inline std::vector<std::string> EffectImages() { return Names("beam_"); }
// The sub-weapon piece of weapon i.
inline std::vector<std::string> SubweaponImages() { return Names("subweapon_piece_"); }

}  // namespace mw::ItemTable
