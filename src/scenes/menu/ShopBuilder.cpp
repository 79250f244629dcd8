/*
 * Builds the shop page, the random box panel and the purchase confirmation, and hands the parts
 * that change later to the menu, the pools or the RandomBox. The list entries are not created
 * here: BuildLists gives each pool a template and the column its entries go under. Clicks return
 * through listeners to Item or MainMenu; the menu's listeners hold a plain pointer, so the menu
 * must outlive these widgets. Sizes are in the units of the part they belong to: list units are
 * drawn at 4, the box stage at 6, the rest directly in canvas units.
 */
#include "scenes/menu/ShopBuilder.h"

#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/localisation/TextLocalizerUI.h"
#include "game/meta/Item.h"
#include "game/meta/MainMenu.h"
#include "game/meta/ShopRules.h"
#include "game/meta/O_EffectItem.h"
#include "game/meta/O_WeaponItem.h"
#include "game/meta/RandomBox.h"
#include "scenes/common/ItemTable.h"
#include "scenes/menu/MenuWidgets.h"

namespace mw::ShopBuilder {

namespace {
using build::AddImage;
using build::Rect;
using build::Stretch;
using namespace MenuWidgets;

// Sizes inside the scaled list, in content units (one unit is kListScale canvas units).
constexpr float kListText = kSmall / kListScale;  // 8 units: 32 canvas units, twice the font's size
// Two columns of 120 units at scale 4 make 960 canvas units, the width of the box card below the
// lists.
constexpr float kColumnWidth = 120;
// 900 canvas units at scale 4; with entries of 51 units, a little over four rows show at once.
constexpr float kViewportHeight = 225;
constexpr Color kEntryColor{0.10f, 0.09f, 0.26f, 0.95f};

// Each table is assigned whole, so calling this again replaces the contents instead of adding to
// them.
void SetUpTables(MainMenu& m) {
    m.rarity.assign(ItemTable::kRarity.begin(), ItemTable::kRarity.end());
    m.weaponAnims = ItemTable::WeaponImages();
    m.effectAnims = ItemTable::EffectImages();
    // Plain names, shown only until the localised names are applied.
    m.weaponName = ItemTable::Names("Weapon ");
    m.effectName = ItemTable::Names("Effect ");
    m.slotImages = {"slot_frame_0", "slot_frame_1", "slot_frame_2", "slot_frame_3"};
    m.goodsSprites = {"coin", "jewel"};
}

// One state button of an entry, in list units.
Object& StateButton(Object& parent, const std::string& name, const std::string& sprite, const std::string& key,
                    Color labelColor, Item* item) {
    // Every state button gets this same rect in the entry's lower right corner, so two active at
    // once would cover each other.
    RectTransform& r = Rect(name, &parent, {1, 0}, {1, 0}, {-3, 4}, {46, 14});
    AddImage(r, sprite, Color::White(), true);
    // A null item makes a plain marker: it has the picture and label but no Button, so nothing
    // answers a tap.
    if (item) r.object().Add<Button>().onClick.AddListener([item] { item->ItemButton(); });
    AddLabel(Stretch("Label", &r.object()), key, kListText, TextAlign::MiddleCenter, labelColor);
    return r.object();
}

// The entry template of a list: frame with the animated preview, name, price and the three
// state buttons (only the one of the entry's state is shown).
Template EntryTemplate(bool isWeapon) {
    // The flag is captured by value because the template runs after EntryTemplate has returned.
    return [isWeapon](Object* parent) -> Object& {
        RectTransform& r = Rect(isWeapon ? "WeaponItem" : "EffectItem", parent, {0, 1}, {0.5f, 1}, {0, 0},
                                {kColumnWidth - 2, MainMenu::kShopEntryHeight});
        // The entry now stretches with its column, which changes what the width in the size delta
        // means: it is added to the parent's width. So -2 gives 120 - 2 = 118 units, and the size
        // has to be set again after the anchors.
        r.SetAnchors({0, 1}, {1, 1});
        r.SetSizeDelta({-2, MainMenu::kShopEntryHeight});
        Object& o = r.object();
        Item& item = o.Add<Item>();
        AddImage(Stretch("Card", &o, {0, -2}), "", kEntryColor);

        RectTransform& slot = Rect("Slot", &o, {0, 0.5f}, {0, 0.5f}, {3, 0}, {36, 36});
        item.slotImage = &AddImage(slot, "slot_frame_0");
        // A weapon's preview is square, an effect's is a flat strip; both fit inside the 36-unit
        // frame.
        RectTransform& preview = Centered("Preview", &slot.object(), {0, 0}, isWeapon ? Vec2{24, 24} : Vec2{32, 6});
        AddImage(preview, isWeapon ? "weapon_0" : "beam_0");
        auto& anim = preview.object().Add<SpriteAnimator>();
        anim.loop = SpriteAnimator::LoopMode::Loop;
        item.anim = &anim;
        // Only effect entries have this transform set; the flag given to CheckSceneReferences
        // below is true for the same entries.
        if (!isWeapon) item.effectTransform = &preview.transform();

        // The frame ends at 3 + 36 = 39, so the name starts at 42 and its 74 units end at 116,
        // inside the 118-unit entry.
        RectTransform& name = Rect("ItemName", &o, {0, 1}, {0, 1}, {42, -4}, {74, 24});
        item.itemName = &AddText(name, "", kListText, TextAlign::UpperLeft);
        item.itemNameKey = &name.object().Add<TextLocalizerUI>();

        // Centred at height 11, the middle of the state buttons, which run from 4 to 18.
        RectTransform& priceIcon = Rect("PriceIcon", &o, {0, 0}, {0, 0.5f}, {41, 11}, {8, 8});
        AddImage(priceIcon, "jewel");
        item.priceIcon = &priceIcon.object();
        // At 8 units a digit is 4 units wide, so the 20-unit box holds a price of five digits.
        item.price = &AddText(Rect("Price", &o, {0, 0}, {0, 0.5f}, {50, 11}, {20, 10}), "0", kListText,
                              TextAlign::MiddleLeft, kGold);

        item.buyButton = &StateButton(o, "BuyButton", "button_gold", "shop_buy", Color::White(), &item);
        item.equipButton = &StateButton(o, "EquipButton", "button", "shop_equip", Color::White(), &item);
        item.ingButton = &StateButton(o, "InUseMarker", "button_pressed", "shop_equipped", kGold, nullptr);
        // Stays after the assignments above, so the check sees the finished entry.
        item.CheckSceneReferences(!isWeapon);
        return o;
    };
}

// The two lists side by side in one scrolling content: weapons on the left, effects on the right,
// so weapon i and effect i share a row.
void BuildLists(MainMenu& m, Object* page) {
    // A column is 120 * 4 = 480 canvas units wide, so the column centres, and these titles, lie
    // 240 either side of the middle.
    AddLabel(Rect("WeaponsTitle", page, {0.5f, 1}, {0.5f, 1}, {-240, -118}, {470, 48}), "shop_weapons", kSmall,
             TextAlign::MiddleCenter, kSoft);
    AddLabel(Rect("EffectsTitle", page, {0.5f, 1}, {0.5f, 1}, {240, -118}, {470, 48}), "shop_effects", kSmall,
             TextAlign::MiddleCenter, kSoft);

    RectTransform& content =
        ScrollList(page, "ItemList", {0, -172}, {2 * kColumnWidth, kViewportHeight}, kListScale);
    // The menu gets the content's rect because its height is not settled here: unlike the ranking
    // boards, these columns do not turn on fitHeight. They stretch with whatever height the
    // content has.
    m.scene.contentSize = &content;

    // The pools sit on an object beside the list, not inside a column, so the layout groups do not
    // place it as an entry.
    Object& pools = CreateObject("ShopPools", page);
    const char* columns[] = {"WeaponColumn", "EffectColumn"};
    for (int c = 0; c < 2; ++c) {
        RectTransform& column = Stretch(columns[c], &content.object());
        // Column 0 is anchored from 0 to 0.5 and column 1 from 0.5 to 1; with a zero size delta
        // each takes exactly half the content.
        column.SetAnchors({0.5f * static_cast<float>(c), 0}, {0.5f * static_cast<float>(c + 1), 1});
        column.SetSizeDelta({0, 0});
        auto& layout = column.object().Add<VerticalLayoutGroup>();
        layout.paddingTop = 1;
        if (c == 0) {
            auto& pool = pools.Add<O_WeaponItem>();
            pool.pooledObject = EntryTemplate(true);
            pool.parentTransform = &column.transform();
        } else {
            auto& pool = pools.Add<O_EffectItem>();
            pool.pooledObject = EntryTemplate(false);
            pool.parentTransform = &column.transform();
        }
    }
}

// Builds one half of the box card: the basic box is priced in coins on the left, the premium one
// in jewels on the right. At 460 wide and centred on -240 and 240, the halves leave a gap of 20
// between them.
void BoxCard(MainMenu& m, Object* card, bool basic) {
    const float x = basic ? -240.f : 240.f;
    RectTransform& column = Centered(basic ? "Basic" : "Premium", card, {x, -30}, {460, 440});
    Object* c = &column.object();
    // The same string names the icon's sprite and the localisation key of the label under it.
    AddImage(Rect("Icon", c, {0.5f, 1}, {0.5f, 1}, {0, 0}, {128, 128}), basic ? "box_basic" : "box_premium");
    AddLabel(Rect("Name", c, {0.5f, 1}, {0.5f, 1}, {0, -140}, {460, 40}), basic ? "box_basic" : "box_premium", kSmall,
             TextAlign::MiddleCenter, basic ? Color::White() : kGold);
    AddLabel(Rect("Odds", c, {0.5f, 1}, {0.5f, 1}, {0, -190}, {440, 100}),
             basic ? "box_basic_odds" : "box_premium_odds", kSmall, TextAlign::UpperCenter, kSoft);
    MainMenu* mm = &m;
    // The empty key keeps AddButton from adding its own label, leaving the face free for the
    // currency icon and the price.
    Button& open = AddButton(c, basic ? "BasicBoxButton" : "PremiumBoxButton", {0, -160}, {300, 100}, "button_gold", "",
                             [mm, basic] { basic ? mm->BasicBoxOpen() : mm->PremiumBoxOpen(); });
    AddImage(Rect("Currency", &open.object(), {0.5f, 0.5f}, {1, 0.5f}, {-12, 0}, {60, 60}), basic ? "coin" : "jewel");
    // The price is turned into text once, when the scene is built.
    AddText(Rect("Price", &open.object(), {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {130, 48}),
            std::to_string(basic ? ShopRules::basicBoxPrice : ShopRules::premiumBoxPrice), kNormal, TextAlign::MiddleLeft);
}

void BuildBoxes(MainMenu& m, Object* page) {
    RectTransform& boxes = Rect("Boxes", page, {0.5f, 0}, {0.5f, 0}, {0, 20}, {960, 560});
    AddImage(boxes, "", kCardColor);
    AddLabel(Rect("Title", &boxes.object(), {0.5f, 1}, {0.5f, 1}, {0, -16}, {900, 64}), "box_title", kNormal);
    BoxCard(m, &boxes.object(), true);
    BoxCard(m, &boxes.object(), false);
}

}  // namespace

// Fills the menu's tables before anything that shows their contents is built.
void BuildShopPage(MainMenu& m, RectTransform& page) {
    SetUpTables(m);
    Object* p = &page.object();
    AddLabel(Rect("Title", p, {0.5f, 1}, {0.5f, 1}, {0, -26}, {960, 80}), "shop_title", kLarge);
    BuildLists(m, p);
    BuildBoxes(m, p);
    // The advertisement buttons exist for the ads flow; the shop hides them when it is built.
    m.scene.adBonusButton = &Centered("AdBonusButton", p, {0, -600}, {10, 10}).object();
    m.scene.adPremiumBoxButton = &Centered("AdPremiumBoxButton", p, {0, -600}, {10, 10}).object();
}

void BuildRandomBoxPanel(MainMenu& m, RectTransform& panel) {
    AddImage(panel, "", {0.05f, 0.04f, 0.14f, 0.98f}, true);
    Object* p = &panel.object();
    AddLabel(Rect("Title", p, {0.5f, 1}, {0.5f, 1}, {0, -40}, {960, 80}), "box_title", kLarge);

    // The stage, in sprite units: the machine above the stone, the burst over it, then the frame.
    RectTransform& stage = Centered("Stage", p, {0, 180}, {160, 120});
    // The scale applies to the children too, so they keep their sprite sizes: 160 x 120 becomes
    // 960 x 720 on the canvas. The texts and the OK button hang on the panel instead and are not
    // enlarged.
    stage.transform().localScale = {kStageScale, kStageScale, 1};
    Object* s = &stage.object();
    RandomBox& box = p->Add<RandomBox>();

    RectTransform& stone = Centered("Stone", s, {0, -12}, {32, 32});
    box.stoneImage = &AddImage(stone, "box_stone");
    RectTransform& machine = Centered("LaserMachine", s, {0, 36}, {48, 24});
    AddImage(machine, "laser_machine");
    // Hangs from the machine and is shown and hidden with it. The machine's lower edge is at 36 -
    // 12 = 24, so the ray runs from 26 down to 4, exactly the top of the stone (-12 + 16).
    RectTransform& ray = Rect("Ray", &machine.object(), {0.5f, 0}, {0.5f, 1}, {0, 2}, {2, 22});
    AddImage(ray, "pixel", {1, 0.3f, 0.3f, 0.9f});
    box.laserMachine = &machine.object();
    RectTransform& burst = Centered("OpenEffect", s, {0, -12}, {48, 48});
    AddImage(burst, "box_open_effect");
    auto& burstAnim = burst.object().Add<SpriteAnimator>("box_open_effect");
    burstAnim.loop = SpriteAnimator::LoopMode::Once;
    // The burst switches itself off when it ends, so its object has to be activated again for the
    // next box.
    burstAnim.deactivateOnEnd = true;
    box.openEffect = &burst.object();

    RectTransform& frame = Centered("Slot", s, {0, -12}, {36, 36});
    box.slotImage = &AddImage(frame, "slot_frame_0");
    // A child of the frame, so hiding the frame hides the picture; that is why the list at the end
    // names only the frame.
    RectTransform& picture = Centered("ItemImage", &frame.object(), {0, 0}, {32, 32});
    AddImage(picture, "weapon_0");
    auto& anim = picture.object().Add<SpriteAnimator>();
    anim.loop = SpriteAnimator::LoopMode::Loop;
    box.anim = &anim;
    box.itemImage = &picture;

    RectTransform& rarity = Centered("Rarity", p, {0, -190}, {900, 56});
    box.rarityText = &AddLabel(rarity, "shop_rarity_normal", kNormal, TextAlign::MiddleCenter, kGold);
    RectTransform& name = Centered("ItemName", p, {0, -260}, {900, 64});
    box.itemNameText = &AddLabel(name, "item_weapon_0", kLarge);

    MainMenu* mm = &m;
    Button& ok = AddButton(p, "BoxOkButton", {0, -460}, {420, 110}, "button_gold", "common_ok",
                           [mm] { mm->RandomBoxClose(); });
    box.okButton = &ok.object();

    // Comes after okButton, the last reference to be set. The stone is left out of the hiding that
    // follows and stays visible.
    box.CheckSceneReferences();
    // Nothing of a result shows before the first box.
    for (Object* o : {box.laserMachine, box.openEffect, &frame.object(), box.okButton, &rarity.object(), &name.object()})
        o->SetActive(false);
}

void BuildConfirmPopUp(MainMenu& m, Object* root) {
    Object* panel = nullptr;
    // The window is returned for the contents, while the panel that holds dimmer and window comes
    // back through the last argument. Hiding the panel therefore removes both.
    RectTransform& w = PopUp(root, "ConfirmMessagePanel", {920, 700}, panel);
    Object* o = &w.object();
    AddLabel(Rect("Title", o, {0.5f, 1}, {0.5f, 1}, {0, -40}, {860, 72}), "shop_confirm_title", kLarge,
             TextAlign::MiddleCenter, kGold);
    // This name, like the price and its icon below, starts with a placeholder; the menu gets the
    // widgets so it can fill in the chosen item.
    m.scene.confirmItemName =
        &AddLabel(Rect("ItemName", o, {0.5f, 1}, {0.5f, 1}, {0, -128}, {860, 72}), "item_weapon_0", kLarge);
    AddLabel(Rect("Message", o, {0.5f, 1}, {0.5f, 1}, {0, -212}, {820, 96}), "shop_confirm_message", kNormal);
    RectTransform& price = Centered("Price", o, {0, 20}, {400, 96});
    m.scene.priceTypeImage = &AddImage(Rect("PriceType", &price.object(), {0.5f, 0.5f}, {1, 0.5f}, {-16, 0}, {72, 72}), "jewel");
    m.scene.confirmPriceText =
        &AddText(Rect("PriceText", &price.object(), {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 64}), "0", kLarge,
                 TextAlign::MiddleLeft, kGold);
    MainMenu* mm = &m;
    // The listeners only call the menu and do not hide the panel themselves, so closing it is left
    // to the menu.
    AddButton(o, "ConfirmButton", {-220, -220}, {400, 110}, "button_gold", "common_ok", [mm] { mm->PurchaseItemButton(); });
    AddButton(o, "CancelButton", {220, -220}, {400, 110}, "button", "common_cancel", [mm] { mm->CancelPurchase(); });
    m.scene.confirmMessagePanel = panel;
    panel->SetActive(false);
}

}  // namespace mw::ShopBuilder
