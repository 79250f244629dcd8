// The shop page and the random box panel in the built menu scene: list layout and entry states,
// purchase with its confirmation, equipping, box payment, the grant and what is saved. The rules
// alone (prices, odds, shares) are ShopRulesTest's.
#include <array>
#include <string>
#include <set>
#include <vector>

#include "engine/Log.h"
#include "engine/device/Storage.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/Item.h"
#include "game/meta/MainMenu.h"
#include "game/meta/ShopRules.h"
#include "game/meta/RandomBox.h"
#include "game/meta/SaveClass.h"
#include "MenuSceneFixture.h"

namespace mw::test {
namespace {

// Runs the menu scene on a progress file written beforehand and checks that three things agree:
// the progress in memory, what entries and panels show, and the bytes stored in savedata.ren.
// OpenWith writes the file first and opens the menu after, so the progress under test comes in
// through loading. The tests then press entries or call the menu's and the box's button methods,
// and step time with Frames and Seconds wherever a slide, a pulse or an animation has to run.
// Saves are counted by their log line, which shows both missing and surplus writes.
class ShopTest : public MenuSceneFixture {
protected:
    // Opens the menu on a progress file made by `edit` from a new one.
    template <class Edit>
    MainMenu& OpenWith(Edit edit) {
        // `edit` gets a complete first-launch record, so a test states only what differs from a
        // new player.
        SaveClass s = SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345");
        edit(s);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(Storage::WriteFile("savedata.ren", SaveClass::Encode(s)));
        return OpenMenu();
    }
    MainMenu& OpenWithMoney(int32_t coin, int32_t jewel) {
        return OpenWith([&](SaveClass& s) {
            s.coin = coin;
            s.jewel = jewel;
        });
    }
    // Reads the file back instead of looking at the menu's progress, so a change that was made in
    // memory but not saved is noticed.
    static SaveClass Stored() {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(Storage::ReadFile("savedata.ren", bytes));
        auto decoded = SaveClass::Decode(bytes);
        // A failed decode yields a default record, so the caller still gets something to compare.
        return decoded ? decoded.value() : SaveClass{};
    }
    // The phase of each entry agrees with the one button it shows.
    static void ExpectButtonsMatchPhase(const Item& e) {
        // The three comparisons together allow exactly one button for each phase, and the price
        // and its icon go with the buy button.
        EXPECT_EQ(e.ingButton->activeSelf(), e.currentPhase == Item::kEquipped) << e.itemIndex;
        EXPECT_EQ(e.equipButton->activeSelf(), e.currentPhase == Item::kOwned) << e.itemIndex;
        EXPECT_EQ(e.buyButton->activeSelf(), e.currentPhase == Item::kNotOwned) << e.itemIndex;
        // Only what can be bought shows a price.
        EXPECT_EQ(e.price->object().activeSelf(), e.currentPhase == Item::kNotOwned) << e.itemIndex;
        EXPECT_EQ(e.priceIcon->activeSelf(), e.currentPhase == Item::kNotOwned) << e.itemIndex;
    }
    bool ErrorShown(const std::string& text) const {
        // Reads the global instance, so the menu must have been opened before this is called.
        MainMenu& m = *MainMenu::instance;
        // Both parts are needed: the text may still be there from an earlier message while the
        // panel is hidden. The text is the one on screen, so callers pass the English wording.
        return m.scene.errorMessagePanel->activeSelf() && m.scene.errorMessageText->text == text;
    }
};

TEST_F(ShopTest, ListsFollowTheLoadedProgressInIdOrder) {
    struct Case {
        const char* file;
        int32_t weapon, effect;
        std::vector<int> ownedWeapons, ownedEffects;
    };
    // The new player has item 0 of both kinds. The rich one has weapon and effect sets of
    // different content, so a list filled from the other kind's ownership would fail.
    for (const Case& c : {Case{"new", 0, 0, {0}, {0}}, Case{"rich", 5, 10, {0, 3, 5}, {0, 10}}}) {
        SCOPED_TRACE(c.file);
        MainMenu& m = OpenWith([&](SaveClass& s) {
            for (int i : c.ownedWeapons) s.holdWeapons[static_cast<size_t>(i)] = true;
            for (int i : c.ownedEffects) s.holdEffects[static_cast<size_t>(i)] = true;
            s.currentWeaponID = c.weapon;
            s.currentEffectID = c.effect;
        });
        const size_t n = m.rarity.size();
        ASSERT_EQ(n, 12u);
        // Twelve entries of 51 each plus 2 make the content 614 high.
        EXPECT_EQ(m.scene.contentSize->sizeDelta(), (Vec2{0, 12 * 51 + 2}));
        // Checked with ASSERT since the loop below indexes both lists up to n.
        ASSERT_EQ(m.scene.weaponList.size(), n);
        ASSERT_EQ(m.scene.effectList.size(), n);
        for (size_t i = 0; i < n; ++i) {
            const auto id = static_cast<int32_t>(i);
            const Item& w = *m.scene.weaponList[i];
            const Item& e = *m.scene.effectList[i];
            EXPECT_EQ(w.itemIndex, id);
            EXPECT_EQ(e.itemIndex, id);
            EXPECT_TRUE(w.isWeapon);
            EXPECT_FALSE(e.isWeapon) << "the effect preview pulses";
            // Works out the expected phase separately from the menu. The equipped test comes first
            // because an equipped item is also owned: for the rich player weapon 5 is in use, 3 is
            // owned and 4 is for sale.
            auto phase = [](int32_t equipped, const std::vector<int>& owned, int32_t id) {
                if (id == equipped) return Item::kEquipped;
                for (int o : owned)
                    if (o == id) return Item::kOwned;
                return Item::kNotOwned;
            };
            EXPECT_EQ(w.currentPhase, phase(c.weapon, c.ownedWeapons, id)) << i;
            EXPECT_EQ(e.currentPhase, phase(c.effect, c.ownedEffects, id)) << i;
            ExpectButtonsMatchPhase(w);
            ExpectButtonsMatchPhase(e);
            // Weapon i and effect i share the rarity: frame and price.
            EXPECT_EQ(w.slotImage->sprite, "slot_frame_" + std::to_string(m.rarity[i]));
            EXPECT_EQ(e.slotImage->sprite, w.slotImage->sprite);
            // Checked on owned entries as well: their price is hidden, but its text must still be
            // right.
            EXPECT_EQ(w.price->text, std::to_string(ShopRules::itemPrices[static_cast<size_t>(m.rarity[i])]));
            EXPECT_EQ(e.price->text, w.price->text);
            EXPECT_EQ(w.anim->sprite, "weapon_" + std::to_string(i));
            EXPECT_EQ(e.anim->sprite, "beam_" + std::to_string(i));
        }
        // One name checked literally, since the loop above does not look at the names.
        EXPECT_EQ(m.scene.weaponList[1]->itemName->text, "Twin Prism") << "the localised name replaces the plain one";
        EXPECT_FALSE(m.scene.adBonusButton->activeSelf());
        EXPECT_FALSE(m.scene.adPremiumBoxButton->activeSelf());
    }
}

TEST_F(ShopTest, EffectPreviewPulsesThroughItsFourHeights) {
    MainMenu& m = OpenMenu();
    Transform& preview = *m.scene.effectList[2]->effectTransform;
    std::vector<float> seen;
    for (int i = 0; i < 8; ++i) {
        // Sampled before time moves on, so the first value is the height the menu opened with.
        seen.push_back(preview.localScale.y);
        Seconds(0.02);
    }
    // One height per 0.02 s, in the order 1.1, 0.9, 1.0, 0.9 (the list starts wherever the pulse is).
    const std::array<float, 4> cycle{1.1f, 0.9f, 1.0f, 0.9f};
    size_t start = 0;
    // Finds where in the cycle sampling began. One sample is not enough because 0.9 occurs twice:
    // 0.9 followed by 1.0 is place 1, 0.9 followed by 1.1 is place 3. If nothing fits, start ends
    // at 4 and the assertion below fails.
    while (start < 4 && !(cycle[start] == seen[0] && cycle[(start + 1) % 4] == seen[1] && cycle[(start + 2) % 4] == seen[2]))
        ++start;
    ASSERT_LT(start, 4u);
    // Eight samples cover the cycle twice, so a pulse that stops or changes order after one round
    // is caught.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], cycle[(start + i) % 4]) << i;
}

TEST_F(ShopTest, PurchaseChecksThePriceAndConfirmOwnsWithoutEquipping) {
    // Effect 3 is normal (100); weapon 8 is unique (1000).
    struct Case { bool weapon; int32_t id, jewels; bool goesThrough; const char* name = ""; };
    for (const Case& c : {Case{false, 3, 100, true, "Violet Pulse"}, Case{false, 3, 99, false},
                          Case{true, 8, 1000, true, "Pulsar Crown"}, Case{true, 8, 999, false}}) {
        SCOPED_TRACE((c.weapon ? "weapon " : "effect ") + std::to_string(c.id) + " with " + std::to_string(c.jewels));
        MainMenu& m = OpenWithMoney(0, c.jewels);
        // Refers to the entry in the scene itself, so its phase can be read again after the
        // purchase.
        Item& entry = *(c.weapon ? m.scene.weaponList : m.scene.effectList)[static_cast<size_t>(c.id)];
        // On an entry not owned, the press only checks the balance and opens the pop-up; the
        // payment waits for PurchaseItemButton.
        entry.ItemButton();
        if (!c.goesThrough) {
            EXPECT_TRUE(ErrorShown("Not enough jewels."));
            EXPECT_FALSE(m.scene.confirmMessagePanel->activeSelf());
            EXPECT_EQ(m.progress.jewel, c.jewels);
            continue;
        }
        ASSERT_TRUE(m.scene.confirmMessagePanel->activeSelf());
        EXPECT_EQ(m.scene.priceTypeImage->sprite, "jewel");
        EXPECT_EQ(m.scene.confirmPriceText->text, std::to_string(c.jewels));
        EXPECT_EQ(m.scene.confirmItemName->object().Get<Text>()->text, c.name) << "the pop-up names what it sells";
        EXPECT_EQ(m.progress.jewel, c.jewels) << "nothing is paid before the confirmation";

        // Starts after the pop-up is open, so the count below covers the saves from the
        // confirmation onwards.
        LogCapture log;
        m.PurchaseItemButton();
        m.PurchaseItemButton();  // a double tap on OK buys once
        // The second save and the jewel counter are checked after two frames, which gives the
        // menu's per-frame work time to run.
        Frames(2);
        EXPECT_EQ(m.progress.jewel, 0);
        EXPECT_EQ(m.scene.jewelText->text, "0");
        EXPECT_FALSE(m.scene.confirmMessagePanel->activeSelf());
        EXPECT_EQ(entry.currentPhase, Item::kOwned);
        ExpectButtonsMatchPhase(entry);
        EXPECT_EQ(c.weapon ? m.progress.currentWeaponID : m.progress.currentEffectID, 0) << "bought, not equipped";
        EXPECT_EQ(log.Count("*** S A V E ***"), 2) << "the confirmation saves, and the jewel change once more";
        // The stored file must hold both halves of the purchase, the item and the reduced balance;
        // one without the other would give away or lose something at the next start.
        const SaveClass s = Stored();
        EXPECT_TRUE((c.weapon ? s.holdWeapons : s.holdEffects)[static_cast<size_t>(c.id)]);
        EXPECT_EQ(s.jewel, 0);
    }
}

TEST_F(ShopTest, CancelAndRepeatedTapsChangeNothing) {
    // Enough for both items (100 for weapon 4, 1000 for effect 9), so the second press cannot be
    // turned down for lack of jewels.
    MainMenu& m = OpenWithMoney(0, 5000);
    LogCapture log;
    m.scene.weaponList[4]->ItemButton();
    m.scene.effectList[9]->ItemButton();  // a second entry while the pop-up is up
    // The first entry keeps the pop-up. If the second press replaced the index or the kind, the
    // player would buy something other than what the pop-up named when it opened.
    EXPECT_EQ(m.confirmIndex, 4);
    EXPECT_TRUE(m.confirmType);
    m.CancelPurchase();
    m.PurchaseItemButton();  // an OK that arrives after the cancel
    // Lets a delayed payment or save come out before the balance, the ownership and the log are
    // checked.
    Frames(2);
    EXPECT_FALSE(m.scene.confirmMessagePanel->activeSelf());
    EXPECT_EQ(m.progress.jewel, 5000);
    EXPECT_FALSE(m.progress.holdWeapons[4]);
    EXPECT_FALSE(m.progress.holdEffects[9]);
    EXPECT_EQ(m.scene.weaponList[4]->currentPhase, Item::kNotOwned);
    EXPECT_EQ(log.Count("*** S A V E ***"), 0);
}

TEST_F(ShopTest, EquipMovesTheMarkerAndSavesButTheInUseEntryDoesNothing) {
    MainMenu& m = OpenWith([](SaveClass& s) { s.holdEffects[3] = true; });
    LogCapture log;
    // The sound is counted from here, as opening the menu may already have played it.
    const int clicks = Sounds("ui_button");
    m.scene.effectList[0]->ItemButton();  // in use already
    EXPECT_EQ(log.Count("*** S A V E ***"), 0);
    EXPECT_EQ(Sounds("ui_button"), clicks);

    m.scene.effectList[3]->ItemButton();
    EXPECT_EQ(m.progress.currentEffectID, 3);
    EXPECT_EQ(m.scene.effectList[3]->currentPhase, Item::kEquipped);
    // The former item goes back to owned, so its equip button returns. Setting only the new entry
    // would leave two of them marked as in use.
    EXPECT_EQ(m.scene.effectList[0]->currentPhase, Item::kOwned);
    for (const Item* e : m.scene.effectList) ExpectButtonsMatchPhase(*e);
    EXPECT_EQ(m.progress.currentWeaponID, 0) << "the other kind keeps its item";
    EXPECT_EQ(Sounds("ui_button"), clicks + 1);
    EXPECT_EQ(log.Count("*** S A V E ***"), 1);
    // Read without stepping a frame, so the press itself has to write the file.
    EXPECT_EQ(Stored().currentEffectID, 3);
}

TEST_F(ShopTest, AnEquippedIdOutsideTheTablesShowsItemZeroInUse) {
    // Only a hand-edited file gets here: the loader keeps ids the 99 ownership slots can hold.
    MainMenu& m = OpenWith([](SaveClass& s) {
        // 57 fits the ownership slots, so it survives loading, yet it matches none of the twelve
        // entries. Without the fallback to entry 0 no weapon would be shown in use.
        s.currentWeaponID = 57;
        s.holdWeapons[2] = true;
    });
    EXPECT_EQ(m.scene.weaponList[0]->currentPhase, Item::kEquipped);
    m.ButtonChange(true, 2);
    EXPECT_EQ(m.progress.currentWeaponID, 2);
    // The marker has to leave the entry that showed it, entry 0, although the stored id was 57.
    // Clearing by the stored id alone would miss it or reach past the list.
    EXPECT_EQ(m.scene.weaponList[0]->currentPhase, Item::kOwned);
    EXPECT_EQ(m.scene.weaponList[2]->currentPhase, Item::kEquipped);
}

TEST_F(ShopTest, BoxesCheckTheirPriceAndPayOnceEvenWhenTappedTwice) {
    // A null `error` means that the box opens. The refused rows are one short in the box's own
    // money and hold plenty of the other.
    struct Case { bool basic; int32_t coin, jewel; const char* error; };
    for (const Case& c : {Case{true, 100, 0, nullptr}, Case{true, 99, 500, "Not enough coins."},
                          Case{false, 500, 50, nullptr}, Case{false, 500, 49, "Not enough jewels."}}) {
        SCOPED_TRACE(std::string(c.basic ? "basic" : "premium") + " " + std::to_string(c.coin) + "/" +
                     std::to_string(c.jewel));
        MainMenu& m = OpenWithMoney(c.coin, c.jewel);
        m.MenuToMenu(1);
        // Lets the slide to the shop page finish, so onMoving is clear and the press below is
        // judged by the price alone.
        Seconds(0.4);
        auto open = [&] { c.basic ? m.BasicBoxOpen() : m.PremiumBoxOpen(); };
        open();
        if (c.error) {
            EXPECT_TRUE(ErrorShown(c.error));
            EXPECT_EQ(m.progress.coin, c.coin);
            EXPECT_EQ(m.progress.jewel, c.jewel);
            EXPECT_FALSE(m.onMoving);
            continue;
        }
        // The second press must neither charge again nor report missing money.
        open();  // while the panel slides in
        EXPECT_EQ(m.progress.coin, c.basic ? 0 : c.coin);
        EXPECT_EQ(m.progress.jewel, c.basic ? c.jewel : 0);
        EXPECT_TRUE(m.onMoving);
        EXPECT_EQ(Stored().coin, m.progress.coin) << "paid and saved in the step of the press";
        // The slide eases out: at half its time the panel has come nearly all the way.
        const float from = m.subPosition().x, to = m.mainPosition().x;
        Seconds(MainMenu::movingTime / 2);
        EXPECT_GT((m.scene.randomBoxPanel->transform().position().x - from) / (to - from), 0.9f);
        // Completes 0.4 s in all since the press, after which the slide must have ended.
        Seconds(0.4 - MainMenu::movingTime / 2);
        EXPECT_FALSE(m.onMoving);
        EXPECT_EQ(m.scene.randomBoxPanel->transform().position().xy(), m.mainPosition());
        // The panel and the shop page trade places: the panel takes the main position and the page
        // waits at the side one. Closing must undo both, or the menu would be left without a page
        // in the middle.
        EXPECT_EQ(m.scene.menuPanels[1]->transform().position().xy(), m.subPosition());
        m.MenuToMenu(0);  // the tabs wait for the panel's OK
        EXPECT_FALSE(m.onMoving);
        // The refused tab press must not change the page number either, or the page would be out
        // of step with what is shown once the panel closes.
        EXPECT_EQ(m.currentMenuNumber(), 1);

        m.RandomBoxClose();
        Seconds(0.4);
        EXPECT_EQ(m.scene.randomBoxPanel->transform().position().xy(), m.subPosition());
        EXPECT_EQ(m.scene.menuPanels[1]->transform().position().xy(), m.mainPosition());
        m.MenuToMenu(0);
        EXPECT_TRUE(m.onMoving) << "and work again after it";
    }
}

TEST_F(ShopTest, ANewItemIsGrantedAtOnceAndADuplicateStillSavesThePayment) {
    MainMenu& m = OpenWithMoney(1000, 0);
    RandomBox& box = *RandomBox::instance;
    LogCapture log;
    ASSERT_TRUE(box.Draw(true));
    // A copy, because the next draw replaces lastResult.
    const RandomBox::Result first = *box.lastResult;
    EXPECT_TRUE(log.Contains("*** Random Box Result ***"));
    EXPECT_TRUE(log.Contains("Rarity: " + std::to_string(first.rarity)));
    EXPECT_TRUE(log.Contains((first.isWeapon ? "Weapon " : "Effect ") + std::to_string(first.id)));
    // Draws until a weapon not owned before comes out: its entry offers equip at once.
    for (int i = 0; i < 100 && !(box.lastResult->isNew && box.lastResult->isWeapon); ++i) ASSERT_TRUE(box.Draw(true));
    ASSERT_TRUE(box.lastResult->isNew && box.lastResult->isWeapon);
    // Draw must update the entry as well as the ownership, so the shop is already right without
    // being opened again.
    Item& entry = *m.scene.weaponList[static_cast<size_t>(box.lastResult->id)];
    EXPECT_TRUE(m.progress.holdWeapons[static_cast<size_t>(box.lastResult->id)]);
    EXPECT_EQ(entry.currentPhase, Item::kOwned);
    EXPECT_TRUE(entry.equipButton->activeSelf());
    EXPECT_FALSE(entry.buyButton->activeSelf());

    // Everything owned: the box is paid and saved, nothing else changes.
    m.progress.holdWeapons.fill(true);
    // Ownership is filled behind the entries' backs, so most of them still offer to buy. That
    // makes the comparison below sharp: a refresh after a duplicate would switch them to owned and
    // be noticed.
    m.progress.holdEffects.fill(true);
    m.scene.weaponList[3]->SetPhase(Item::kOwned);
    // A known balance, so the stored amount below shows exactly one payment: 900 - 100 = 800.
    m.progress.coin = 900;
    m.MenuToMenu(1);
    Seconds(0.4);
    std::vector<int32_t> phases;
    for (const auto* list : {&m.scene.weaponList, &m.scene.effectList})
        for (const Item* e : *list) phases.push_back(e->currentPhase);
    // Drops the saves made by the draws above, so the count belongs to this one press.
    log.Clear();
    m.BasicBoxOpen();
    EXPECT_FALSE(box.lastResult->isNew);
    // Nothing new was won, but the payment still has to reach the file; otherwise a restart would
    // bring the coins back.
    EXPECT_EQ(log.Count("*** S A V E ***"), 1);
    EXPECT_EQ(Stored().coin, 800);
    size_t k = 0;
    for (const auto* list : {&m.scene.weaponList, &m.scene.effectList})
        for (const Item* e : *list) EXPECT_EQ(e->currentPhase, phases[k++]) << "entries stay as they were";
}

TEST_F(ShopTest, ARarityWithNoItemRefundsTheBox) {
    MainMenu& m = OpenWithMoney(300, 300);
    m.rarity.assign(12, 0);  // every item normal: a premium box has nothing to give
    // Start is run again so that the box takes up the changed rarities; the table was replaced
    // after the scene had been built.
    RandomBox::instance->Start();
    m.MenuToMenu(1);
    Seconds(0.4);
    LogCapture log;
    m.PremiumBoxOpen();
    Frames(2);
    // The price of 50 has been returned, so the balance is back at 300.
    EXPECT_EQ(m.progress.jewel, 300);
    EXPECT_FALSE(m.onMoving) << "the panel stays away";
    EXPECT_TRUE(m.scene.errorMessagePanel->activeSelf());
    // Compares the key and not the text, so the check does not depend on the language.
    EXPECT_EQ(m.scene.errorMessageTextLocalizer->key, "box_empty");
    EXPECT_EQ(log.Count("has no item"), 1);
    // The refund must come before any save, or the file could hold a payment for which the player
    // got nothing.
    EXPECT_EQ(log.Count("*** S A V E ***"), 0);
    EXPECT_EQ(log.Count("*** Random Box Result ***"), 0);
}

TEST_F(ShopTest, OpeningRedsTheStoneInTenStepsThenShowsTheWonItem) {
    MainMenu& m = OpenWithMoney(100, 0);
    RandomBox& box = *RandomBox::instance;
    m.MenuToMenu(1);
    Seconds(0.4);
    m.BasicBoxOpen();
    // OK must stay hidden while the opening runs; its appearance is also what ends the loop below.
    EXPECT_FALSE(box.okButton->activeSelf());
    EXPECT_FALSE(box.itemImage->object().activeSelf());
    // The machine runs 0.416 s, the stone reddens in ten steps of 0.05 s, the burst shows 0.135 s;
    // each wait ends on the first frame after it.
    const double opened = Time::time;
    // Negative means that no red has been seen yet, so only the first change is timed.
    double firstRed = -1;
    std::vector<float> greens;
    // The limit of 120 frames ends the test with failed checks if the button never appears.
    for (int i = 0; i < 120 && !box.okButton->activeSelf(); ++i) {
        const float g = box.stoneImage->color.g;
        // A step lasts longer than a frame, so a colour is noted only when it changes. The list
        // then has one value per step: 1.0, 0.9 and so on down to 0.1.
        if (greens.empty() || greens.back() != g) greens.push_back(g);
        if (firstRed < 0 && g < 1.f) firstRed = Time::time - opened;
        Frames(1);
    }
    // The stone keeps its colour while the machine runs and for one step more, so the first red is
    // due at 0.466 s.
    EXPECT_NEAR(firstRed, 0.416 + 0.05, 0.02);
    // The whole opening takes 1.051 s. The tolerance is wider than for the first red because more
    // waits, each rounded up to a frame, add up.
    EXPECT_NEAR(Time::time - opened, 0.416 + 0.5 + 0.135, 0.04);
    ASSERT_EQ(greens.size(), 10u) << "1.0 down to 0.1";
    EXPECT_FLOAT_EQ(greens.front(), 1.f);
    EXPECT_NEAR(greens.back(), 0.1f, 1e-5f);
    EXPECT_TRUE(box.okButton->activeSelf());
    EXPECT_FALSE(box.stoneImage->object().activeSelf());
    EXPECT_TRUE(box.slotImage->object().activeSelf());
    EXPECT_EQ(box.slotImage->sprite, "slot_frame_" + std::to_string(box.lastResult->rarity));
    // The kind decides the picture's name and its size, 32 by 32 for a weapon and 32 by 16 for a
    // beam, and whether the pulse runs.
    const bool weapon = box.lastResult->isWeapon;
    EXPECT_EQ(box.anim->sprite, (weapon ? "weapon_" : "beam_") + std::to_string(box.lastResult->id));
    EXPECT_EQ(box.itemImage->sizeDelta(), weapon ? (Vec2{32, 32}) : (Vec2{32, 16}));
    EXPECT_EQ(box.onEffect, !weapon);

    // A won beam effect pulses its picture's height; a weapon's stays still.
    for (int i = 0; i < 50 && box.lastResult->isWeapon; ++i) ASSERT_TRUE(box.BoxOpen(true));
    ASSERT_FALSE(box.lastResult->isWeapon);
    // Longer than the 1.051 s of the opening, so the won picture is on show and pulsing before the
    // heights are read.
    Seconds(1.2);
    std::set<float> heights;
    for (int i = 0; i < 12; ++i) {
        heights.insert(box.itemImage->transform().localScale.y);
        Frames(1);
    }
    // Three values and not four, because 0.9 comes twice in the cycle and a set keeps it once. The
    // floats are compared exactly, so the heights must be these very values and not sums that come
    // close.
    EXPECT_EQ(heights, (std::set<float>{0.9f, 1.0f, 1.1f}));
}

}  // namespace
}  // namespace mw::test
