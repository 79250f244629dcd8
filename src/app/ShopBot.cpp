#include "app/ShopBot.h"

#include <algorithm>
#include <limits>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/Item.h"
#include "game/meta/MainMenu.h"
#include "game/meta/ShopRules.h"

namespace mw {

namespace {
constexpr int kShopPage = 1;
constexpr float kMaxDrag = 400;  // play-area pixels per drag, as a finger would flick

RectTransform* RectOf(Object* o) { return o && o->activeInHierarchy() ? o->Get<RectTransform>() : nullptr; }
RectTransform* Named(const char* name) { return RectOf(Scene::Live().Find(name)); }

ShopBot::Gesture TapOn(RectTransform& r) {
    return {ShopBot::Gesture::Kind::Tap, r.worldRect().center(), r.worldRect().center()};
}

// The entry whose button to press: the cheapest item not owned that the jewels pay for, else the
// best owned item of a kind that is not worn yet (rarity first, then id).
Object* Wanted(MainMenu& m) {
    Item* buy = nullptr;
    for (const auto* list : {&m.scene.weaponList, &m.scene.effectList})
        for (Item* e : *list)
            if (e && e->currentPhase == Item::kNotOwned && m.ItemPrice(e->itemIndex) <= m.progress.jewel &&
                (!buy || m.ItemPrice(e->itemIndex) < m.ItemPrice(buy->itemIndex)))
                buy = e;
    if (buy) return buy->buyButton;
    for (const auto* list : {&m.scene.weaponList, &m.scene.effectList}) {
        Item* best = nullptr;
        auto rank = [&m](const Item* e) { return m.rarity[static_cast<size_t>(e->itemIndex)] * 100 + e->itemIndex; };
        for (Item* e : *list)
            if (e && e->currentPhase != Item::kNotOwned && (!best || rank(e) > rank(best))) best = e;
        if (best && best->currentPhase == Item::kOwned) return best->equipButton;
    }
    return nullptr;
}
}  // namespace

std::optional<ShopBot::Gesture> ShopBot::Next(MainMenu& m) {
    if (m.onMoving) return Gesture{};  // wait: a page or the box panel is sliding
    if (m.confirming()) {
        if (RectTransform* ok = Named("ConfirmButton")) return TapOn(*ok);
        return std::nullopt;
    }
    // The box panel is in view: close it once its OK button shows.
    if (m.scene.randomBoxPanel && m.scene.randomBoxPanel->transform().position().xy() == m.mainPosition()) {
        if (RectTransform* ok = Named("BoxOkButton")) return TapOn(*ok);
        return Gesture{};
    }
    Object* entryButton = Wanted(m);
    const bool box = m.progress.coin >= ShopRules::basicBoxPrice;
    if (!box && !entryButton) return std::nullopt;

    if (m.currentMenuNumber() != kShopPage) {
        if (RectTransform* tab = Named("MenuBar1")) return TapOn(*tab);
        return std::nullopt;
    }
    if (box) {
        if (RectTransform* b = Named("BasicBoxButton")) return TapOn(*b);
        return std::nullopt;
    }
    RectTransform* button = RectOf(entryButton);
    RectTransform* list = Named("ItemList");
    if (!button || !list) return std::nullopt;
    // Drag the list until the button is well inside it, then tap it.
    const Rect view = list->worldRect();
    const Vec2 at = button->worldRect().center();
    const float margin = button->worldRect().height;
    if (at.y > view.y + margin && at.y < view.y + view.height - margin) return TapOn(*button);
    const Vec2 centre = view.center();
    const float dy = std::clamp(centre.y - at.y, -kMaxDrag, kMaxDrag);
    return Gesture{Gesture::Kind::Drag, centre, {centre.x, centre.y + dy}};
}

}  // namespace mw
