// The player's progress as stored in the progress file, with its encoding and its tolerant decoding.
#pragma once

#include "engine/serial/DecodeResult.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class SaveClass {
public:
    static constexpr size_t kScoreSlots = 3;
    static constexpr size_t kItemSlots = 99;  // owned flags per item kind; item tables never hold more
    static constexpr int32_t kTopTier = 6;
    // The highest level a file may hold: its experience maximum (level * 100) stays far from the
    // 32-bit limit, and no player reaches it.
    static constexpr int32_t kMaxLevel = 1'000'000;
    static constexpr std::string_view kClassName = "SaveClass";
    // The library both save records are filed under; existing files carry it, so it never changes.
    static constexpr std::string_view kLibraryName = "GameCore, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    std::string myID;
    int32_t level = 0;
    int32_t tier = 0;
    int32_t exp = 0;
    int32_t coin = 0;
    int32_t jewel = 0;
    std::array<int32_t, kScoreSlots> originalScores{};
    std::array<int32_t, kScoreSlots> speedScores{};
    int32_t currentWeaponID = 0;
    int32_t currentEffectID = 0;
    std::array<bool, kItemSlots> holdWeapons{};
    std::array<bool, kItemSlots> holdEffects{};

    // A new player's progress: level 1, tier 0, nothing earned, item 0 of each kind owned and equipped.
    static SaveClass FirstLaunch(std::string newId);

    static std::vector<uint8_t> Encode(const SaveClass& save);

    // Reads a progress file. Damaged streams and members of the wrong type are rejected with a reason.
    // Otherwise absent members and null arrays keep the first-launch values, arrays of another length are
    // copied over the shorter length, a null identifier reads as empty, the tier is clamped to 0..6 and an
    // equipped id outside 0..itemCount-1 (itemCount is the item table's size) falls back to item 0.
    static DecodeResult<SaveClass> Decode(std::span<const uint8_t> bytes, int32_t itemCount = kItemSlots);

    bool operator==(const SaveClass&) const = default;
};

}  // namespace mw
