// The shop's rules apart from its page: item prices, what a purchase or an equip changes, the
// random boxes' prices, odds and draw, and the advertisement reward. They work on the progress
// record and the item rarity table (weapon i and effect i share rarity[i]); the shop page, the box
// panel and the ads flow call them and show what they did.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace mw {

class SaveClass;

class ShopRules {
public:
    static constexpr int kRarityCount = 4;  // 0 normal, 1 rare, 2 unique, 3 legend
    // Jewels for an item of each rarity.
    static constexpr std::array<int32_t, kRarityCount> itemPrices{100, 300, 1000, 2000};
    static constexpr int32_t basicBoxPrice = 100;   // coins
    static constexpr int32_t premiumBoxPrice = 50;  // jewels

    using Rarities = std::span<const int32_t>;

    // A rarity value as the shop counts it: any value outside the four counts as normal.
    static constexpr int32_t Rarity(int32_t r) { return r >= 0 && r < kRarityCount ? r : 0; }
    // Item `index` is in the tables.
    static bool IsItem(Rarities rarity, int32_t index);
    // Jewels for item `index` (its rarity's price; an id outside the tables costs a normal's).
    static int32_t ItemPrice(Rarities rarity, int32_t index);
    // The entry an equipped id shows as in use: the id, or item 0 for an id the tables lack.
    static int32_t ShownItem(Rarities rarity, int32_t id);

    // The jewels pay for item `index`.
    static bool CanBuy(const SaveClass& progress, Rarities rarity, int32_t index);
    // Owns item `index` of its kind without equipping it, and pays for it. False, with nothing
    // changed, for an item the tables lack or the jewels do not pay for.
    static bool Buy(SaveClass& progress, Rarities rarity, bool isWeapon, int32_t index);
    // Equips item `index` of its kind. False, with nothing changed, for an item the tables lack
    // or the player does not own.
    static bool Equip(SaveClass& progress, Rarities rarity, bool isWeapon, int32_t index);

    // ---- random boxes ----
    // Item ids of each rarity, in id order.
    using ItemsByRarity = std::array<std::vector<int32_t>, kRarityCount>;
    static ItemsByRarity SortItems(Rarities rarity);
    // The rarity a box gives for a uniform draw r in [0, 1000]: 60 % its lowest, 30 % the next,
    // 10 % the one above (basic: normal to unique; premium: rare to legend).
    static int32_t RarityOf(bool isBasic, float r);
    // Takes the box's price; false, with nothing taken, when it does not pay.
    static bool PayBox(SaveClass& progress, bool isBasic);
    static void RefundBox(SaveClass& progress, bool isBasic);
    struct BoxDraw {
        int32_t rarity = 0;
        int32_t id = -1;  // -1: the drawn rarity has no item, nothing was granted
        bool isWeapon = true;
        bool isNew = false;  // the player did not own it before
        bool granted() const { return id >= 0; }
    };
    // Draws a box from the game's Random (the rarity, a shuffle of that rarity's items whose first
    // one wins, then the kind, one chance in two) and grants the item when it is new.
    static BoxDraw DrawBox(SaveClass& progress, const ItemsByRarity& items, bool isBasic);

    // ---- advertisements ----
    // One reward amount: 10-20 95 % of the time, 20-50 4.7 %, 50-100 0.3 %.
    static int32_t AdRewardAmount();
    struct Reward {
        int32_t coins = 0;
        int32_t jewels = 0;
    };
    // The shop's advertisement bonus: ten times one amount in coins, another amount in jewels,
    // added to the progress.
    static Reward GrantAdReward(SaveClass& progress);
};

}  // namespace mw
