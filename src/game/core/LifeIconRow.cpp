#include "game/core/LifeIconRow.h"

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"

namespace mw {

namespace {

// Icons are pooled: hiding one must not deactivate it (that would hand it back to its pool).
void Show(Object* icon, bool on) {
    if (Image* image = icon ? icon->Get<Image>() : nullptr) image->SetEnabled(on);
}

void Place(Object* icon, Vec2 at) {
    if (auto* r = icon ? icon->Get<RectTransform>() : nullptr) r->SetAnchoredPosition(at);
}

// "×N" beside the first icon of a kind, or nothing when the kind has none.
void Count(Text* text, size_t n, Vec2 at) {
    if (!text) return;
    text->object().SetActive(n > 0);
    text->text = "\xC3\x97" + std::to_string(n);
    if (auto* r = text->object().Get<RectTransform>()) r->SetAnchoredPosition(at);
}

}  // namespace

void LifeIconRow::Update() {
    GameManagerBase* gm = LiveMode::Manager();
    if (!gm) return;
    const std::vector<Object*>& lives = gm->lifes;
    const std::vector<Object*>& empty = gm->voidLifes;
    auto slot = [this](float n) { return firstPosition + Vec2{spacing * n, 0}; };
    counting_ = static_cast<int>(lives.size() + empty.size()) > maxIcons;
    if (!counting_) {
        float n = 0;
        for (const auto* list : {&lives, &empty})
            for (Object* o : *list) {
                Show(o, true);
                Place(o, slot(n++));
            }
        Count(lifeCount, 0, {});
        Count(voidCount, 0, {});
        return;
    }
    // One icon and its count for the lives left, then the same for the lives lost, each kind in
    // half of the row; the count starts just after its icon.
    const float half = static_cast<float>(maxIcons / 2);
    for (size_t i = 0; i < lives.size(); ++i) {
        Show(lives[i], i == 0);
        Place(lives[i], slot(0));
    }
    for (size_t i = 0; i < empty.size(); ++i) {
        Show(empty[i], i == 0);
        Place(empty[i], slot(half));
    }
    const Vec2 after{spacing * 0.55f, 0};
    Count(lifeCount, lives.size(), slot(0) + after);
    Count(voidCount, empty.size(), slot(half) + after);
}

}  // namespace mw
