/*
 * Positions the icons of the live manager's two lists each frame, with one slot counter running
 * through both.
 */
#include "game/core/LifeIconRow.h"

#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"

namespace mw {

void LifeIconRow::Update() {
    GameManagerBase* gm = LiveMode::Manager();
    if (!gm) return;
    int slot = 0;
    auto place = [&](Object* icon) {
        if (auto* r = icon ? icon->Get<RectTransform>() : nullptr)
            r->SetAnchoredPosition(firstPosition + Vec2{spacing * static_cast<float>(slot), 0});
        // Advances for a null icon too, leaving a gap; at spacing 12, slot 3 sits 36 to the right.
        ++slot;
    };
    for (Object* o : gm->lifes) place(o);
    for (Object* o : gm->voidLifes) place(o);
}

}  // namespace mw
