// Scene data of the menu's shop: the item tables, the two lists with their entry templates and
// pools, the random boxes, the purchase confirmation and the random box panel.
#pragma once

namespace mw {

class MainMenu;
class Object;
class RectTransform;

namespace ShopBuilder {

// The shop's content units are drawn this many canvas units each, so item sprites show at a whole
// scale and an entry (51 units) is 204 canvas units high.
inline constexpr float kListScale = 4;
// The box panel's stage is drawn at the scale of the menu's sprites.
inline constexpr float kStageScale = 6;

// Fills the shop page: titles, both lists, the boxes and the hidden advertisement buttons.
void BuildShopPage(MainMenu& m, RectTransform& page);
// The random box panel's contents, on the panel that waits beside the screen.
void BuildRandomBoxPanel(MainMenu& m, RectTransform& panel);
// The purchase confirmation pop-up (hidden), over the pages.
void BuildConfirmPopUp(MainMenu& m, Object* root);

}  // namespace ShopBuilder
}  // namespace mw
