// The shop's rules on a progress record and the game's item table, without the menu: prices,
// purchases and equipping, the boxes' payment, odds and draw, and the advertisement reward.
#include "game/meta/ShopRules.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "game/meta/SaveClass.h"
#include "scenes/common/ItemTable.h"

namespace mw::test {
namespace {

// Ids 0-4 normal, 5-7 rare, 8-9 unique, 10-11 legend.
const ShopRules::Rarities kTable{ItemTable::kRarity};

// Sets the money alone and keeps the other first-launch values. The tests below count on weapon 0
// and effect 0 being equipped in this record.
SaveClass NewPlayer(int32_t coin, int32_t jewel) {
    SaveClass s = SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345");
    s.coin = coin;
    s.jewel = jewel;
    return s;
}

TEST(ShopRules, PricesFollowTheRarityAndAnythingElseCostsANormal) {
    // `shown` is the entry marked as in use when `index` is the equipped id. The first four rows
    // use a table with one item of each rarity, so there the id equals the rarity.
    struct Case { const char* name; std::vector<int32_t> rarity; int32_t index, price, shown; };
    const Case cases[] = {
        {"normal", {0, 1, 2, 3}, 0, 100, 0},
        {"rare", {0, 1, 2, 3}, 1, 300, 1},
        {"unique", {0, 1, 2, 3}, 2, 1000, 2},
        {"legend", {0, 1, 2, 3}, 3, 2000, 3},
        {"a rarity above the four", {7}, 0, 100, 0},
        {"a negative rarity", {-1}, 0, 100, 0},
        {"an id past the tables", {0, 3}, 2, 100, 0},
        {"a negative id", {0, 3}, -1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit is the size of the table passed in, not the game's item count: with {0, 3}, id
        // 2 is already past the end, so it costs 100 and entry 0 is shown instead.
        EXPECT_EQ(ShopRules::ItemPrice(c.rarity, c.index), c.price);
        EXPECT_EQ(ShopRules::ShownItem(c.rarity, c.index), c.shown) << "the entry shown in use";
    }
}

// A rarity value outside the four (a mistyped table) counts the item as normal, so it can still be won.
TEST(ShopRules, ARarityOutsideTheFourCountsAsNormal) {
    std::vector<int32_t> rarity(ItemTable::kRarity.begin(), ItemTable::kRarity.end());
    // Item 4 was normal and item 9 unique. One value lies above the four rarities and one below,
    // so both sides of the range check are tried.
    rarity[4] = 7;
    rarity[9] = -1;
    const ShopRules::ItemsByRarity items = ShopRules::SortItems(rarity);
    // Item 9 moves into the normal list behind 4, which keeps the list in id order, and leaves 8
    // as the sole unique item below.
    EXPECT_EQ(items[0], (std::vector<int32_t>{0, 1, 2, 3, 4, 9}));
    EXPECT_EQ(items[1], (std::vector<int32_t>{5, 6, 7}));
    EXPECT_EQ(items[2], (std::vector<int32_t>{8}));
    EXPECT_EQ(items[3], (std::vector<int32_t>{10, 11}));
}

TEST(ShopRules, APurchaseOwnsAndPaysAndAnEquipNeedsTheItemOwned) {
    enum class Op { Buy, Equip };
    // `owned` is set up before the call and `done` is the expected return value. For a refused
    // call the whole record is compared, so no row has to list the fields that stay put.
    struct Case {
        const char* name;
        Op op;
        bool weapon;
        int32_t index, jewels;
        bool owned;  // before
        bool done;
    };
    const Case cases[] = {
        {"a normal effect for exactly its price", Op::Buy, false, 3, 100, false, true},
        {"a unique weapon one jewel short", Op::Buy, true, 8, 999, false, false},
        {"a legend weapon", Op::Buy, true, 11, 2500, false, true},
        {"an id past the tables", Op::Buy, true, 12, 5000, false, false},
        {"a negative id", Op::Buy, false, -1, 5000, false, false},
        {"equipping an owned weapon", Op::Equip, true, 5, 0, true, true},
        {"equipping an effect not owned", Op::Equip, false, 10, 0, false, false},
        {"equipping an id past the tables", Op::Equip, true, 12, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveClass p = NewPlayer(0, c.jewels);
        // A reference into p, so the check after the call reads the updated ownership and not an
        // earlier copy.
        auto& owned = c.weapon ? p.holdWeapons : p.holdEffects;
        // Id 12 is marked as owned although the table ends at 11, so that equip must be refused
        // for the id and not for missing ownership. The test on the index keeps a negative id from
        // being used as a subscript.
        if (c.owned && c.index >= 0) owned[static_cast<size_t>(c.index)] = true;
        // Copied after the ownership is set; taken earlier, it would differ from p even when the
        // call does nothing.
        const SaveClass before = p;
        const bool done = c.op == Op::Buy ? ShopRules::Buy(p, kTable, c.weapon, c.index)
                                          : ShopRules::Equip(p, kTable, c.weapon, c.index);
        EXPECT_EQ(done, c.done);
        if (!c.done) {
            EXPECT_EQ(p, before) << "a refused purchase or equip changes nothing";
            // Also keeps the refused ids, such as -1, away from the subscript below.
            continue;
        }
        const int32_t equipped = c.weapon ? p.currentWeaponID : p.currentEffectID;
        EXPECT_TRUE(owned[static_cast<size_t>(c.index)]);
        if (c.op == Op::Buy) {
            // The legend row pays 2000 of 2500 and keeps 500; the normal row pays 100 of 100 and
            // ends at exactly zero.
            EXPECT_EQ(p.jewel, c.jewels - ShopRules::ItemPrice(kTable, c.index));
            EXPECT_EQ(equipped, 0) << "bought, not equipped";
        } else {
            EXPECT_EQ(p.jewel, c.jewels);
            EXPECT_EQ(equipped, c.index);
        }
    }
}

TEST(ShopRules, ABoxIsPaidInItsOwnMoneyOnlyWhenItPays) {
    struct Case { bool basic; int32_t coin, jewel; bool pays; int32_t coinAfter, jewelAfter; };
    // A basic box costs 100 coins and a premium box 50 jewels. Each refused row is one short in
    // the right money and has plenty of the other, so paying from the wrong purse would show.
    for (const Case& c : {Case{true, 100, 7, true, 0, 7}, Case{true, 99, 500, false, 99, 500},
                          Case{false, 3, 50, true, 3, 0}, Case{false, 500, 49, false, 500, 49}}) {
        SCOPED_TRACE(std::string(c.basic ? "basic " : "premium ") + std::to_string(c.coin) + "/" +
                     std::to_string(c.jewel));
        SaveClass p = NewPlayer(c.coin, c.jewel);
        EXPECT_EQ(ShopRules::PayBox(p, c.basic), c.pays);
        EXPECT_EQ(p.coin, c.coinAfter);
        EXPECT_EQ(p.jewel, c.jewelAfter);
        if (!c.pays) continue;
        // Runs only after a payment, and must bring back the exact starting amounts in the same
        // money.
        ShopRules::RefundBox(p, c.basic);
        EXPECT_EQ(p.coin, c.coin);
        EXPECT_EQ(p.jewel, c.jewel);
    }
}

TEST(ShopRules, RarityOddsByBox) {
    struct Case { bool basic; float r; int32_t rarity; };
    // Below 600 is the box's lowest rarity, from 600 the next, from 900 the third. A premium box
    // uses the same limits one rarity higher: 600 gives 1 in a basic box and 2 in a premium one.
    // The top value 1000 still belongs to the last band.
    for (const Case& c : {Case{true, 0, 0}, Case{true, 599.99f, 0}, Case{true, 600, 1}, Case{true, 899.99f, 1},
                          Case{true, 900, 2}, Case{true, 1000, 2}, Case{false, 0, 1}, Case{false, 600, 2},
                          Case{false, 900, 3}, Case{false, 1000, 3}})
        EXPECT_EQ(ShopRules::RarityOf(c.basic, c.r), c.rarity) << (c.basic ? "basic " : "premium ") << c.r;

    const ShopRules::ItemsByRarity items = ShopRules::SortItems(kTable);
    SaveClass p = NewPlayer(0, 0);
    // The fixed seed makes each run draw the same sequence, so the share checks below do not vary.
    // Legends are the smallest group, about 600 of the 6000 premium draws, so their shares move
    // most if the seed or the number of random calls per draw changes.
    Random::Seed(11);
    // Wins of each item id, and weapons among all wins.
    std::array<int, ItemTable::kItemCount> byId{};
    int weapons = 0, draws = 0;
    for (bool basic : {true, false}) {
        std::array<int, ShopRules::kRarityCount> counts{};
        constexpr int kDraws = 6000;
        for (int i = 0; i < kDraws; ++i) {
            // The same record is used throughout and soon owns most items. That does not bend the
            // counts, since a duplicate is still a granted draw with its own id and rarity.
            const ShopRules::BoxDraw d = ShopRules::DrawBox(p, items, basic);
            ASSERT_TRUE(d.granted());
            ++counts[static_cast<size_t>(d.rarity)];
            EXPECT_EQ(kTable[static_cast<size_t>(d.id)], d.rarity) << "the item is of the drawn rarity";
            ++byId[static_cast<size_t>(d.id)];
            weapons += d.isWeapon;
            ++draws;
        }
        // The lowest rarity the box can give. The three shares, 0.6, 0.3 and 0.1, are then checked
        // upwards from it.
        const size_t low = basic ? 0 : 1;
        EXPECT_EQ(counts[basic ? 3 : 0], 0) << (basic ? "a basic box never gives a legend" : "a premium never a normal");
        // With 6000 draws the standard deviation of a 0.6 share is about 0.006, so 0.03 leaves
        // ample room for chance and still catches a shifted limit.
        EXPECT_NEAR(counts[low] / double(kDraws), 0.6, 0.03);
        EXPECT_NEAR(counts[low + 1] / double(kDraws), 0.3, 0.03);
        EXPECT_NEAR(counts[low + 2] / double(kDraws), 0.1, 0.03);
    }
    EXPECT_NEAR(weapons / double(draws), 0.5, 0.02) << "a weapon or a beam effect, one chance in two";
    // Within a rarity, the share of each item as the box's shuffle gives it (each place swapped
    // with any place of the list, the first one wins).
    const struct Group {
        // Id of the group's first item; the shares follow in id order from there. They are uneven
        // on purpose: for three items the shuffle has 27 equally likely swap sequences, which put
        // the first, second and third item in front 9, 10 and 8 times, hence 0.333, 0.370 and
        // 0.296. An even shuffle would miss the 0.370 by more than the tolerance.
        int first;
        std::vector<double> shares;
    } groups[] = {{0, {0.2, 0.242, 0.21, 0.184, 0.164}}, {5, {0.333, 0.370, 0.296}}, {8, {0.5, 0.5}}, {10, {0.5, 0.5}}};
    for (const Group& g : groups) {
        int total = 0;
        // Weapons and effects with the same id are counted together, and so are the wins from both
        // boxes.
        for (size_t k = 0; k < g.shares.size(); ++k) total += byId[static_cast<size_t>(g.first) + k];
        ASSERT_GT(total, 0);
        for (size_t k = 0; k < g.shares.size(); ++k)
            EXPECT_NEAR(byId[static_cast<size_t>(g.first) + k] / double(total), g.shares[k], 0.025) << "item " << g.first + k;
    }
}

TEST(ShopRules, ADrawGrantsANewItemAndARarityWithNoItemGrantsNothing) {
    Random::Seed(5);
    SaveClass p = NewPlayer(0, 0);
    const ShopRules::ItemsByRarity items = ShopRules::SortItems(kTable);
    ShopRules::BoxDraw d;
    // A draw may give something already owned, so it is repeated until a new item comes. The cap
    // of 100 turns a draw that never grants into a failed assertion instead of an endless loop.
    for (int i = 0; i < 100 && !(d.granted() && d.isNew); ++i) d = ShopRules::DrawBox(p, items, true);
    ASSERT_TRUE(d.granted() && d.isNew);
    EXPECT_TRUE((d.isWeapon ? p.holdWeapons : p.holdEffects)[static_cast<size_t>(d.id)]);
    EXPECT_EQ(p.currentWeaponID, 0) << "granted, not equipped";
    EXPECT_EQ(p.currentEffectID, 0);

    // With each slot owned, any item drawn has to be a duplicate, whatever the random numbers are.
    p.holdWeapons.fill(true);
    p.holdEffects.fill(true);
    SaveClass before = p;
    d = ShopRules::DrawBox(p, items, false);
    EXPECT_TRUE(d.granted());
    EXPECT_FALSE(d.isNew);
    EXPECT_EQ(p, before) << "a duplicate changes nothing";

    // Every item normal: a premium box draws rare or better and has nothing to give.
    const std::vector<int32_t> allNormal(ItemTable::kItemCount, 0);
    p = NewPlayer(0, 0);
    before = p;
    d = ShopRules::DrawBox(p, ShopRules::SortItems(allNormal), false);
    EXPECT_FALSE(d.granted());
    // The rarity is filled in even when nothing is granted, so the caller can tell which list was
    // empty.
    EXPECT_GE(d.rarity, 1);
    EXPECT_EQ(p, before);
}

TEST(ShopRules, TheAdvertisementRewardIsAddedAndStopsAtTheLimit) {
    Random::Seed(3);
    // Two different, non-zero balances show that the reward is added to each purse, neither
    // replacing it nor going to the other one.
    SaveClass p = NewPlayer(5, 7);
    const ShopRules::Reward r = ShopRules::GrantAdReward(p);
    // The amount is 10 to 100, so the coins run from 100 to 1000 in steps of ten.
    EXPECT_EQ(r.coins % 10, 0) << "coins are ten times an amount";
    EXPECT_GE(r.coins, 100);
    EXPECT_LE(r.coins, 1000);
    EXPECT_GE(r.jewels, 10);
    EXPECT_LE(r.jewels, 100);
    EXPECT_EQ(p.coin, 5 + r.coins);
    EXPECT_EQ(p.jewel, 7 + r.jewels);

    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // One purse is a single coin below the limit and the other already at it. The smallest reward,
    // 100 coins and 10 jewels, would pass the int32_t range in both, so the sum has to be limited
    // before it is stored.
    p = NewPlayer(kMax - 1, kMax);
    ShopRules::GrantAdReward(p);
    EXPECT_EQ(p.coin, kMax) << "a full purse stays full instead of turning negative";
    EXPECT_EQ(p.jewel, kMax);
}

}  // namespace
}  // namespace mw::test
