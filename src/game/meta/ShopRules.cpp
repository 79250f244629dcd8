// The shop's rules: prices, purchases, equipping, the random boxes and the advertisement reward.
#include "game/meta/ShopRules.h"

#include <utility>

#include "engine/Random.h"
#include "engine/Saturating.h"
#include "game/meta/SaveClass.h"

namespace mw {

namespace {

std::array<bool, SaveClass::kItemSlots>& Owned(SaveClass& progress, bool isWeapon) {
    return isWeapon ? progress.holdWeapons : progress.holdEffects;
}

// An item of the tables that also has an ownership slot.
bool HasSlot(ShopRules::Rarities rarity, int32_t index) {
    // The rarity table may be longer than the ownership arrays; an item past kItemSlots still has
    // a price but cannot be bought or equipped.
    return ShopRules::IsItem(rarity, index) && static_cast<size_t>(index) < SaveClass::kItemSlots;
}

}  // namespace

bool ShopRules::IsItem(Rarities rarity, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < rarity.size();
}

int32_t ShopRules::ItemPrice(Rarities rarity, int32_t index) {
    if (!IsItem(rarity, index)) return itemPrices[0];
    // Rarity folds odd values to 0 before they index the prices: a stored 2 costs 1000, a stored 7
    // costs 100.
    return itemPrices[static_cast<size_t>(Rarity(rarity[static_cast<size_t>(index)]))];
}

int32_t ShopRules::ShownItem(Rarities rarity, int32_t id) { return IsItem(rarity, id) ? id : 0; }

bool ShopRules::CanBuy(const SaveClass& progress, Rarities rarity, int32_t index) {
    return IsItem(rarity, index) && progress.jewel >= ItemPrice(rarity, index);
}

bool ShopRules::Buy(SaveClass& progress, Rarities rarity, bool isWeapon, int32_t index) {
    // Both checks come before any change. CanBuy also keeps the balance from going negative: 1200
    // jewels less a unique's 1000 leave 200.
    if (!HasSlot(rarity, index) || !CanBuy(progress, rarity, index)) return false;
    Owned(progress, isWeapon)[static_cast<size_t>(index)] = true;
    progress.jewel -= ItemPrice(rarity, index);
    return true;
}

bool ShopRules::Equip(SaveClass& progress, Rarities rarity, bool isWeapon, int32_t index) {
    if (!HasSlot(rarity, index) || !Owned(progress, isWeapon)[static_cast<size_t>(index)]) return false;
    (isWeapon ? progress.currentWeaponID : progress.currentEffectID) = index;
    return true;
}

ShopRules::ItemsByRarity ShopRules::SortItems(Rarities rarity) {
    ItemsByRarity items;
    // Ids go in ascending, and a rarity outside the four lands in list 0, so no item is dropped.
    for (size_t i = 0; i < rarity.size(); ++i) items[static_cast<size_t>(Rarity(rarity[i]))].push_back(static_cast<int32_t>(i));
    return items;
}

int32_t ShopRules::RarityOf(bool isBasic, float r) {
    // A boundary belongs to the higher step: 600 gives 1 and 900 gives 2. A premium box adds one,
    // so 650 gives 2 and the highest result is 3, still a valid list index.
    const int32_t step = r < 600.f ? 0 : (r < 900.f ? 1 : 2);
    return isBasic ? step : step + 1;
}

bool ShopRules::PayBox(SaveClass& progress, bool isBasic) {
    int32_t& money = isBasic ? progress.coin : progress.jewel;
    const int32_t price = isBasic ? basicBoxPrice : premiumBoxPrice;
    if (money < price) return false;
    money -= price;
    return true;
}

void ShopRules::RefundBox(SaveClass& progress, bool isBasic) {
    int32_t& money = isBasic ? progress.coin : progress.jewel;
    money = SaturatingAdd(money, isBasic ? basicBoxPrice : premiumBoxPrice);
}

ShopRules::BoxDraw ShopRules::DrawBox(SaveClass& progress, const ItemsByRarity& items, bool isBasic) {
    BoxDraw draw;
    draw.rarity = RarityOf(isBasic, Random::Range(0.f, 1000.f));
    // A copy, so the swaps below leave the caller's lists in id order.
    std::vector<int32_t> ids = items[static_cast<size_t>(draw.rarity)];
    if (ids.empty()) return draw;
    // Each place swapped with any place: not a uniform shuffle, and the odds within a rarity are
    // the ones this gives (kept as designed).
    const auto last = static_cast<int32_t>(ids.size()) - 1;
    // With three items, the 27 equally likely swap sequences bring the first to the front 9 times,
    // the second 10 and the third 8.
    for (size_t i = 0; i < ids.size(); ++i) std::swap(ids[i], ids[static_cast<size_t>(Random::Range(0, last))]);
    draw.id = ids.front();
    draw.isWeapon = Random::Range(0, 1) == 0;

    auto& owned = Owned(progress, draw.isWeapon);
    const auto slot = static_cast<size_t>(draw.id);
    // A duplicate, or an id past the ownership slots, is still returned as drawn, but with isNew
    // false and nothing written.
    draw.isNew = slot < owned.size() && !owned[slot];
    if (draw.isNew) owned[slot] = true;
    return draw;
}

int32_t ShopRules::AdRewardAmount() {
    // Of the 1000 values, 0-949 take the first range, 950-996 (47 values) the second and 997-999
    // the last.
    const int32_t r = Random::Range(0, 999);
    if (r < 950) return Random::Range(10, 20);
    if (r < 997) return Random::Range(20, 50);
    return Random::Range(50, 100);
}

ShopRules::Reward ShopRules::GrantAdReward(SaveClass& progress) {
    Reward reward;
    // The two amounts are drawn separately: coins come to 100-1000 in steps of ten, jewels to
    // 10-100.
    reward.coins = 10 * AdRewardAmount();
    reward.jewels = AdRewardAmount();
    progress.coin = SaturatingAdd(progress.coin, reward.coins);
    progress.jewel = SaturatingAdd(progress.jewel, reward.jewels);
    return reward;
}

}  // namespace mw
